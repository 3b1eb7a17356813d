#include "PascalTokens.h"

#include "Words.h"

#include <array>
#include <bit>
#include <cstring>

namespace kelvane::diagnostics {
namespace {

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

constexpr std::uint64_t kHashFactor = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kLowerCase = 0x2020202020202020ull;

// Folding with | 0x20 maps each upper-case letter onto its lower case and no other name
// byte onto a letter, so names that differ only in case hash alike. Eight bytes at a
// time, as every name of a file is hashed.
std::uint64_t HashName(std::string_view line, std::size_t start, std::size_t length) {
    std::uint64_t hash = length * kHashFactor;
    std::size_t at = start;
    const std::size_t end = start + length;
    for (; at + 8 <= end; at += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, line.data() + at, sizeof eight);
        hash = (hash ^ (eight | kLowerCase)) * kHashFactor;
        hash ^= hash >> 29;
    }
    if (at < end) {
        std::uint64_t rest = 0;
        if (std::endian::native == std::endian::little && at + 8 <= line.size()) {
            std::memcpy(&rest, line.data() + at, sizeof rest);
            rest &= ~std::uint64_t{0} >> (64 - 8 * (end - at));
        } else {
            std::memcpy(&rest, line.data() + at, end - at);
        }
        hash = (hash ^ (rest | (kLowerCase >> (64 - 8 * (end - at))))) * kHashFactor;
    }
    hash ^= hash >> 32;
    hash *= kHashFactor;
    return hash ^ (hash >> 29);
}

} // namespace

std::uint64_t NameHash(std::string_view name) {
    return HashName(name, 0, name.size());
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
                return Token{TokenKind::End, 0, 0, line_, 0, {}, Keyword::None};
            }
        }
        const char c = text_[pos_];
        const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
        if (c == ' ') {
            pos_ += LeadingSpaces(text_.substr(pos_));
        } else if (static_cast<unsigned char>(c) < ' ') {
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
            if (c != '&') {
                return NameAt(pos_);
            }
            Token name = NameAt(pos_ + 1);
            name.Word = Keyword::None; // "&class" is a name spelled like a keyword
            return name;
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
                Keyword::None};
    pos_ = bodyStart;
    SkipComment(close, line_);
    return token;
}

Token PascalTokens::NameAt(std::size_t start) {
    std::size_t at = start + 1;
    while (at < text_.size() && IsNameByte(text_[at])) {
        ++at;
    }
    pos_ = at;
    const std::string_view name = text_.substr(start, at - start);
    return Token{TokenKind::Name, 0, 0, line_, Col(start), name, KeywordOf(name)};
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
    return Token{TokenKind::Number, 0, 0, line_, Col(start), text_.substr(start, at - start),
                 Keyword::None};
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
    return Token{TokenKind::Text, 0, 0, line_, Col(start), text_.substr(start, at - start),
                 Keyword::None};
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
    return Token{TokenKind::Symbol, c, second, line_, Col(start), text_.substr(start, pos_ - start),
                 Keyword::None};
}

namespace {

enum ByteClass : std::uint8_t { kOther, kSpace, kName, kNumber, kQuote, kSpecial };

// How NextInCode treats each byte: most are passed over without a look at the next one.
constexpr std::array<ByteClass, 256> kClasses = [] {
    std::array<ByteClass, 256> table{};
    for (int c = 0; c < 256; ++c) {
        ByteClass& entry = table[static_cast<std::size_t>(c)];
        if (c == ' ') {
            entry = kSpace;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
            entry = kName;
        } else if ((c >= '0' && c <= '9') || c == '$' || c == '#' || c == '%') {
            entry = kNumber;
        } else if (c == '\'') {
            entry = kQuote;
        } else if (c == '{' || c == '(' || c == '/' || c == '&') {
            entry = kSpecial;
        }
    }
    return table;
}();

// The keywords NextInCode stops at, by length: the bits of the letters they begin with.
constexpr std::array<std::uint32_t, 16> kCodeKeywordStarts = [] {
    std::array<std::uint32_t, 16> starts{};
    for (const std::string_view word :
         {"end", "asm", "try", "case", "begin", "function", "procedure", "destructor",
          "constructor", "finalization", "initialization"}) {
        starts[word.size()] |= std::uint32_t{1} << (word[0] & 31);
    }
    return starts;
}();

bool MatterInCode(std::string_view name, const std::uint64_t* shapes) {
    if (name.size() < kCodeKeywordStarts.size() &&
        (kCodeKeywordStarts[name.size()] >> (name[0] & 31) & 1) != 0 &&
        KeywordOf(name) != Keyword::None) {
        return true;
    }
    const std::size_t shape = NameShape(name);
    return shapes == nullptr || (shapes[shape / 64] >> (shape % 64) & 1) != 0;
}

} // namespace

Token PascalTokens::NextInCode(const std::uint64_t* shapes) {
    for (;;) {
        while (pos_ >= text_.size()) {
            if (!NextLine()) {
                return Token{TokenKind::End, 0, 0, line_, 0, {}, Keyword::None};
            }
        }
        const char* const data = text_.data();
        const std::size_t size = text_.size();
        std::size_t at = pos_ == 0 ? LeadingSpaces(text_) : pos_; // most lines are indented
        while (at < size) {
            const ByteClass kind = kClasses[static_cast<unsigned char>(data[at])];
            // Names first and single bytes next, by how often they come; a switch costs an
            // indirect jump on every byte.
            if (kind == kName) {
                const std::size_t start = at++;
                while (at < size && IsNameByte(data[at])) {
                    ++at;
                }
                if (MatterInCode(text_.substr(start, at - start), shapes)) {
                    pos_ = at;
                    return CodeNameAt(start, at);
                }
                continue;
            }
            if (kind <= kSpace) {
                ++at;
                continue;
            }
            switch (kind) {
            case kNumber:
                for (++at; at < size && (IsNameByte(data[at]) || data[at] == '$'); ++at) {
                }
                continue;
            case kQuote:
                pos_ = at;
                TextAt(at);
                at = pos_;
                continue;
            default: // kSpecial
                if (data[at] == '(' && (at + 1 >= size || data[at + 1] != '*')) {
                    ++at; // most often a call's arguments
                    continue;
                }
                break;
            }
            // A comment, a directive, "(" or "/" alone, or "&" before a name: as Next reads them.
            pos_ = at;
            const char c = data[at];
            const char next = at + 1 < size ? data[at + 1] : '\0';
            if ((c == '{' || (c == '(' && next == '*')) || (c == '/' && next == '/') ||
                (c == '&' && IsNameStart(next))) {
                // Next may run on over lines; the outer loop takes up where it stops.
                const Token token = Next();
                if (token.Kind == TokenKind::Directive || token.Kind == TokenKind::End ||
                    (token.Kind == TokenKind::Name && MatterInCode(token.Text, shapes))) {
                    return token;
                }
                break;
            }
            ++at;
        }
        if (at >= size) {
            pos_ = at;
        }
    }
}

Token PascalTokens::CodeNameAt(std::size_t start, std::size_t end) {
    const std::string_view name = text_.substr(start, end - start);
    Token token{TokenKind::Name, 0, 0, line_, Col(start), name, KeywordOf(name)};
    std::size_t before = start;
    while (before > 0 && text_[before - 1] == ' ') {
        --before;
    }
    token.AfterDot =
        before > 0 && text_[before - 1] == '.' && (before < 2 || text_[before - 2] != '.');
    return token;
}

} // namespace kelvane::diagnostics
