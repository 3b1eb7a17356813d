/*
 * Cuts lines of Pascal source into tokens and hashes names without regard to letter case. All
 * readers share one cursor, the current line and a byte position in it: Next looks at the byte
 * there, skips blanks and comments, and hands over to the function for that kind of token, which
 * leaves the cursor behind what it read. Spans that run over lines are noted on the way, so their
 * list is complete only after an End token.
 */
#include "PascalTokens.h"

#include "NameBytes.h"
#include "Words.h"

#include <array>
#include <bit>
#include <cstring>

namespace kelvane::diagnostics {
namespace {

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
    // With no bytes left the shifts below would be by 64, which is undefined, so a length that is
    // a multiple of eight must not enter here.
    if (at < end) {
        std::uint64_t rest = 0;
        if (std::endian::native == std::endian::little && at + 8 <= line.size()) {
            std::memcpy(&rest, line.data() + at, sizeof rest);
            rest &= ~std::uint64_t{0} >> (64 - 8 * (end - at));
        } else {
            std::memcpy(&rest, line.data() + at, end - at);
        }
        // Only bytes the name has are folded: with three left, the shift is by 40 and the mask is
        // 0x202020.
        hash = (hash ^ (rest | (kLowerCase >> (64 - 8 * (end - at))))) * kHashFactor;
    }
    // The low bits of a product depend only on the low bits of its factors, so the high half is
    // mixed down; NameSet and the filter in NameOrder index with the low bits.
    hash ^= hash >> 32;
    hash *= kHashFactor;
    return hash ^ (hash >> 29);
}

} // namespace

std::string ShownDirective(std::string_view words, bool braces) {
    constexpr std::size_t kLongest = 40;
    // Trimmed before the length is measured, so blanks at the end never cause the dots. Without
    // the cast, bytes above 127 could be negative and would be cut off as blanks.
    while (!words.empty() && static_cast<unsigned char>(words.back()) <= ' ') {
        words.remove_suffix(1);
    }
    return (braces ? "{$" : "(*$") + std::string(words.substr(0, kLongest)) +
           (words.size() > kLongest ? "..." : "") + (braces ? "}" : "*)");
}

std::uint64_t NameHash(std::string_view name) {
    return HashName(name, 0, name.size());
}

PascalTokens::PascalTokens(const LineList& source, int first, int end)
    : source_(source), line_(first - 1), end_(end) {
    // Steps from first - 1 onto the first line; with an empty range the text stays empty and Next
    // returns End at once.
    NextLine();
}

bool PascalTokens::NextLine() {
    if (line_ + 1 >= end_) {
        // The text is emptied but line_ stays, so each further call of Next returns End again,
        // with the same line.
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
        // A loop, since empty lines may follow one another.
        while (pos_ >= text_.size()) {
            if (!NextLine()) {
                return Token{{}, line_, 0, TokenKind::End, 0, 0, Keyword::None};
            }
        }
        const char c = text_[pos_];
        if (IsNameStart(c)) { // the most common token of headers and declarations
            return NameAt(pos_);
        }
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
        } else if (c == '&' && IsNameStart(next)) {
            // The token's text and column leave out the "&", so the name hashes like the same name
            // written without it.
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

// Expects pos_ behind the opening characters, so that the star of "(*)" does not close its own
// comment. The first closing mark ends the comment, whatever was opened inside it, and pos_ is
// left just behind that mark.
void PascalTokens::SkipComment(char close, int openLine) {
    for (;;) {
        const char* const begin = text_.data() + pos_;
        const std::size_t left = text_.size() - pos_;
        if (close == '}') {
            // With nothing left on the line memchr is not called, as the data pointer of an empty
            // view may be null.
            if (const void* found = left ? std::memchr(begin, '}', left) : nullptr) {
                pos_ += static_cast<std::size_t>(static_cast<const char*>(found) - begin) + 1;
                break;
            }
        } else if (const std::size_t at = text_.find("*)", pos_); at != std::string_view::npos) {
            pos_ = at + 2;
            break;
        }
        if (!NextLine()) {
            // Noted even if the comment opened on the last line, so both numbers of this entry can
            // be equal.
            longComments_.emplace_back(openLine, end_ - 1);
            return;
        }
    }
    if (line_ != openLine) {
        longComments_.emplace_back(openLine, line_);
    }
}

// For "{$R-}" at the start of a line, bodyStart is 2 and the token has the text "R-", column 2 and
// the symbol "{". Words on further lines are skipped but not part of the text.
Token PascalTokens::Directive(std::size_t bodyStart, char close) {
    const std::size_t stop =
        close == '}' ? text_.find('}', bodyStart) : text_.find("*)", bodyStart);
    const std::size_t bodyEnd = stop == std::string_view::npos ? text_.size() : stop;
    // Built before SkipComment runs, which may move line_ and text_ on to a later line.
    Token token{text_.substr(bodyStart, bodyEnd - bodyStart),
                line_,
                Col(bodyStart),
                TokenKind::Directive,
                close == '}' ? '{' : '(',
                0,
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
    return Token{name, line_, Col(start), TokenKind::Name, 0, 0, KeywordOf(name)};
}

Token PascalTokens::NumberAt(std::size_t start) {
    std::size_t at = start + 1;
    while (at < text_.size()) {
        const char c = text_[at];
        // A dot belongs to the number only before a digit: "1.5" is one token, while "1..5" gives
        // "1", ".." and "5". Letters are taken too, for "$FF", and a "$" inside keeps "#$0D"
        // whole.
        const bool fraction =
            c == '.' && at + 1 < text_.size() && text_[at + 1] >= '0' && text_[at + 1] <= '9';
        if (!IsNameByte(c) && !fraction && c != '$') {
            break;
        }
        ++at;
    }
    pos_ = at;
    return Token{
        text_.substr(start, at - start), line_, Col(start), TokenKind::Number, 0, 0, Keyword::None};
}

// A run of three or more quotes, an odd number, with nothing after it on its line opens a
// string over lines: its length, or 0.
std::size_t PascalTokens::MultiLineQuotes(std::size_t start) const {
    std::size_t at = start;
    while (at < text_.size() && text_[at] == '\'') {
        ++at;
    }
    const std::size_t quotes = at - start;
    while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t')) {
        ++at;
    }
    // An odd run at the end of a line could not close as a plain string. An even one can: four
    // quotes are a whole string holding one quote, and give 0 here.
    return quotes >= 3 && quotes % 2 == 1 && at == text_.size() ? quotes : 0;
}

// Such a string closes at the first line that begins, after spaces, with as many quotes.
// Like a comment over lines, it is text running from one line into others.
Token PascalTokens::MultiLineTextAt(std::size_t start, std::size_t quotes) {
    const int openLine = line_;
    // A view cannot span lines, so the token's text is just the opening quotes; the lines covered
    // are found in longComments_.
    Token token{
        text_.substr(start, quotes), line_, Col(start), TokenKind::Text, 0, 0, Keyword::None};
    const std::string closing(quotes, '\'');
    while (NextLine()) {
        const std::size_t first = text_.find_first_not_of(" \t");
        // Quotes behind other text on a line do not close the string. What follows the closing
        // quotes is read as code again.
        if (first != std::string_view::npos && text_.substr(first, quotes) == closing) {
            pos_ = first + quotes;
            longComments_.emplace_back(openLine, line_);
            return token;
        }
    }
    longComments_.emplace_back(openLine, end_ - 1);
    return token;
}

Token PascalTokens::TextAt(std::size_t start) {
    if (const std::size_t quotes = MultiLineQuotes(start)) {
        return MultiLineTextAt(start, quotes);
    }
    std::size_t at = start + 1;
    // In 'it''s' the quote at 3 is followed by another, so the search goes on from 5, finds the
    // quote at 6 and ends the token at 7. An unclosed string stops at the end of its line.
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
    return Token{
        text_.substr(start, at - start), line_, Col(start), TokenKind::Text, 0, 0, Keyword::None};
}

Token PascalTokens::SymbolAt(std::size_t start) {
    const char c = text_[start];
    const char next = start + 1 < text_.size() ? text_[start + 1] : '\0';
    char second = 0;
    // Pairs not listed here come out as two tokens. A listed pair sets Symbol2, which keeps
    // Is(':') from matching ":=".
    if ((c == ':' && next == '=') || (c == '.' && next == '.') || (c == '<' && next == '=') ||
        (c == '>' && next == '=') || (c == '<' && next == '>') || (c == '*' && next == '*')) {
        second = next;
    }
    pos_ = start + (second ? 2 : 1);
    return Token{text_.substr(start, pos_ - start),
                 line_,
                 Col(start),
                 TokenKind::Symbol,
                 c,
                 second,
                 Keyword::None};
}

} // namespace kelvane::diagnostics
