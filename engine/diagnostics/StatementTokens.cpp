#include "PascalTokens.h"

#include "NameBytes.h"
#include "Words.h"

#include <array>
#include <cstdint>

// The reading of statements, where most of a unit's bytes stand: kept apart from the
// reading of everything else (PascalTokens.cpp), as it is the one loop that must be quick.
namespace kelvane::diagnostics {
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

[[gnu::always_inline]] inline bool MatterInCode(std::string_view name,
                                                const std::uint64_t* wanted) {
    if (name.size() < kCodeKeywordStarts.size() &&
        (kCodeKeywordStarts[name.size()] >> (name[0] & 31) & 1) != 0 &&
        KeywordOf(name) != Keyword::None) {
        return true;
    }
    return wanted == nullptr || HasShape(wanted, NameShape(name));
}

} // namespace

// Inlined into NextInCode: a call for every line costs several percent of the reading.
[[gnu::always_inline]] inline bool PascalTokens::CodeTokenOnLine(const NameFilter& filter,
                                                                 Token& token) {
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    const int line = line_; // a string over lines moves reading on to a later line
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
            const std::string_view name = text_.substr(start, at - start);
            if (MatterInCode(name, filter.Wanted)) {
                pos_ = at;
                token = CodeNameAt(start, at);
                return true;
            }
            if (filter.Passed != nullptr) {
                SetShape(filter.Passed, ReadShape(name));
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
            if (line_ != line) {
                break;
            }
            at = pos_;
            continue;
        default: // kSpecial
            if (data[at] == '(' && (at + 1 >= size || data[at + 1] != '*')) {
                ++at; // most often a call's arguments
                continue;
            }
            break;
        }
        if (line_ != line) {
            break;
        }
        // A comment, a directive, "(" or "/" alone, or "&" before a name: as Next reads them.
        pos_ = at;
        const char c = data[at];
        const char next = at + 1 < size ? data[at + 1] : '\0';
        if ((c == '{' || (c == '(' && next == '*')) || (c == '/' && next == '/') ||
            (c == '&' && IsNameStart(next))) {
            // Next may run on over lines; NextInCode takes up where it stops.
            token = Next();
            return token.Kind == TokenKind::Directive || token.Kind == TokenKind::End ||
                   (token.Kind == TokenKind::Name && MatterInCode(token.Text, filter.Wanted));
        }
        ++at;
    }
    if (at >= size && line_ == line) {
        pos_ = at;
    }
    return false;
}

Token PascalTokens::NextInCode(const NameFilter& filter) {
    for (;;) {
        while (pos_ >= text_.size()) {
            if (!NextLine()) {
                return Token{{}, line_, 0, TokenKind::End, 0, 0, Keyword::None};
            }
        }
        Token token;
        if (CodeTokenOnLine(filter, token)) {
            return token;
        }
    }
}

Token PascalTokens::CodeNameAt(std::size_t start, std::size_t end) {
    const std::string_view name = text_.substr(start, end - start);
    Token token{name, line_, Col(start), TokenKind::Name, 0, 0, KeywordOf(name)};
    std::size_t before = start;
    while (before > 0 && text_[before - 1] == ' ') {
        --before;
    }
    token.AfterDot =
        before > 0 && text_[before - 1] == '.' && (before < 2 || text_[before - 2] != '.');
    return token;
}

} // namespace kelvane::diagnostics
