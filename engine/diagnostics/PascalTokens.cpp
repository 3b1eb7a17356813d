#include "PascalTokens.h"

#include <array>
#include <cstring>

namespace kelvane::diagnostics {
namespace {

constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashFactor = 1099511628211ull;

// Letters, digits and the underscore; as a table, since every byte of a file passes here.
constexpr std::array<bool, 256> kNameBytes = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }
    return table;
}();

bool IsNameByte(char c) {
    return kNameBytes[static_cast<unsigned char>(c)];
}

bool IsNameStart(char c) {
    return IsNameByte(c) && !(c >= '0' && c <= '9');
}

// Folding with | 0x20 maps each upper-case letter onto its lower case and no other name
// byte onto a letter, so names that differ only in case hash alike.
std::uint64_t Fold(std::uint64_t hash, char c) {
    return (hash ^ static_cast<unsigned char>(c | 0x20)) * kHashFactor;
}

} // namespace

std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = kHashStart;
    for (const char c : name) {
        hash = Fold(hash, c);
    }
    return hash;
}

PascalTokens::PascalTokens(const LineList& source, int first, int end)
    : source_(source), line_(first - 1), end_(end) {
    NextLine();
}

bool PascalTokens::NextLine() {
    if (line_ + 1 >= end_) {
        text_ = {};
        pos_ = 0;
        return false;
    }
    ++line_;
    text_ = source_.View(line_);
    pos_ = 0;
    return true;
}

Token PascalTokens::Next() {
    for (;;) {
        while (pos_ >= text_.size()) {
            if (!NextLine()) {
                return Token{TokenKind::End, 0, 0, line_, 0, {}, 0};
            }
        }
        const char c = text_[pos_];
        const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
        if (static_cast<unsigned char>(c) <= ' ') {
            ++pos_;
        } else if (c == '{') {
            if (next == '$') {
                return Directive(pos_ + 2, '}');
            }
            pos_ += 1;
            SkipComment('}', line_);
        } else if (c == '(' && next == '*') {
            if (pos_ + 2 < text_.size() && text_[pos_ + 2] == '$') {
                return Directive(pos_ + 3, ')');
            }
            pos_ += 2;
            SkipComment(')', line_);
        } else if (c == '/' && next == '/') {
            pos_ = text_.size();
        } else if (IsNameStart(c) || (c == '&' && IsNameStart(next))) {
            return NameAt(c == '&' ? pos_ + 1 : pos_);
        } else if ((c >= '0' && c <= '9') || c == '$' || c == '#' || c == '%') {
            return NumberAt(pos_);
        } else if (c == '\'') {
            return TextAt(pos_);
        } else {
            return SymbolAt(pos_);
        }
    }
}

void PascalTokens::SkipComment(char close, int openLine) {
    for (;;) {
        const char* const begin = text_.data() + pos_;
        const std::size_t left = text_.size() - pos_;
        if (close == '}') {
            if (const void* found = left ? std::memchr(begin, '}', left) : nullptr) {
                pos_ += static_cast<std::size_t>(static_cast<const char*>(found) - begin) + 1;
                break;
            }
        } else if (const std::size_t at = text_.find("*)", pos_); at != std::string_view::npos) {
            pos_ = at + 2;
            break;
        }
        if (!NextLine()) {
            longComments_.emplace_back(openLine, end_ - 1);
            return;
        }
    }
    if (line_ != openLine) {
        longComments_.emplace_back(openLine, line_);
    }
}

Token PascalTokens::Directive(std::size_t bodyStart, char close) {
    const std::size_t stop =
        close == '}' ? text_.find('}', bodyStart) : text_.find("*)", bodyStart);
    const std::size_t bodyEnd = stop == std::string_view::npos ? text_.size() : stop;
    Token token{TokenKind::Directive,
                close == '}' ? '{' : '(',
                0,
                line_,
                Col(bodyStart),
                text_.substr(bodyStart, bodyEnd - bodyStart),
                0};
    pos_ = bodyStart;
    SkipComment(close, line_);
    return token;
}

Token PascalTokens::NameAt(std::size_t start) {
    std::uint64_t hash = kHashStart;
    std::size_t at = start;
    while (at < text_.size() && IsNameByte(text_[at])) {
        hash = Fold(hash, text_[at]);
        ++at;
    }
    pos_ = at;
    return Token{TokenKind::Name, 0, 0, line_, Col(start), text_.substr(start, at - start), hash};
}

Token PascalTokens::NumberAt(std::size_t start) {
    std::size_t at = start + 1;
    while (at < text_.size()) {
        const char c = text_[at];
        const bool fraction =
            c == '.' && at + 1 < text_.size() && text_[at + 1] >= '0' && text_[at + 1] <= '9';
        if (!IsNameByte(c) && !fraction && c != '$') {
            break;
        }
        ++at;
    }
    pos_ = at;
    return Token{TokenKind::Number, 0, 0, line_, Col(start), text_.substr(start, at - start), 0};
}

Token PascalTokens::TextAt(std::size_t start) {
    std::size_t at = start + 1;
    for (;;) {
        const std::size_t quote = text_.find('\'', at);
        if (quote == std::string_view::npos) {
            at = text_.size();
            break;
        }
        at = quote + 1;
        if (at >= text_.size() || text_[at] != '\'') {
            break;
        }
        ++at; // '' stands for one quote inside the string
    }
    pos_ = at;
    return Token{TokenKind::Text, 0, 0, line_, Col(start), text_.substr(start, at - start), 0};
}

Token PascalTokens::SymbolAt(std::size_t start) {
    const char c = text_[start];
    const char next = start + 1 < text_.size() ? text_[start + 1] : '\0';
    char second = 0;
    if ((c == ':' && next == '=') || (c == '.' && next == '.') || (c == '<' && next == '=') ||
        (c == '>' && next == '=') || (c == '<' && next == '>') || (c == '*' && next == '*')) {
        second = next;
    }
    pos_ = start + (second ? 2 : 1);
    return Token{
        TokenKind::Symbol, c, second, line_, Col(start), text_.substr(start, pos_ - start), 0};
}

} // namespace kelvane::diagnostics
