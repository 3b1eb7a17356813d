#pragma once

#include "Keywords.h"
#include "LineList.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvane::diagnostics {

enum class TokenKind : std::uint8_t { End, Name, Number, Text, Symbol, Directive };

/// One token of Pascal source. Comments are skipped; compiler directives are tokens.
struct Token {
    std::string_view Text; // a name as written; a directive's words after "$" on its line
    int Line = 0;
    int Column = 0;
    TokenKind Kind = TokenKind::End;
    char Symbol = 0;              // the symbol's first character; a directive's "{" or "("
    char Symbol2 = 0;             // its second, for ":=", "..", "<=", ">=", "<>", "**"; else 0
    Keyword Word = Keyword::None; // the keyword a name is
    bool AfterDot = false;        // a name that NextInCode found written after a "."

    bool Is(char symbol) const { return Kind == TokenKind::Symbol && Symbol == symbol && !Symbol2; }
};

/// A directive as it was written, from its words after "$", shortened to fit a message:
/// "{$R-}" in braces, "(*$R-*)" otherwise.
std::string ShownDirective(std::string_view words, bool braces);

/// A name's hash, the same for any letter case.
std::uint64_t NameHash(std::string_view name);

/// A name's length (up to 31) and first letter folded to lower case, as a number below
/// kNameShapes: a filter of names, kept as kNameShapes bits, that needs no hashing.
inline std::size_t NameShape(std::string_view name) {
    return (std::min<std::size_t>(name.size(), 31) << 5) |
           (static_cast<unsigned char>(name[0]) & 31);
}
constexpr std::size_t kNameShapes = 1024;

/// A finer shape for telling whether a name was read at all: its length, first letter and
/// last byte, letter case folded, as a number below kReadShapes. Names that differ only in
/// a number at their end mostly differ here.
inline std::size_t ReadShape(std::string_view name) {
    return (std::min<std::size_t>(name.size(), 31) << 11) |
           ((static_cast<unsigned char>(name[0]) & 31) << 6) |
           ((static_cast<unsigned char>(name.back()) | 0x20) & 63);
}
constexpr std::size_t kReadShapes = 65536;

/// Sets the bit of a shape (NameShape or ReadShape) in a filter of them.
inline void SetShape(std::uint64_t* bits, std::size_t shape) {
    bits[shape / 64] |= std::uint64_t{1} << (shape % 64);
}
/// Whether the bit of a shape is set in a filter of them.
inline bool HasShape(const std::uint64_t* bits, std::size_t shape) {
    return (bits[shape / 64] >> (shape % 64) & 1) != 0;
}

/// The names NextInCode stops at, as NameShape bits, and where it notes those it passes
/// over, as ReadShape bits: a filter the caller owns and may change as reading goes on.
/// Null Wanted stops at every name; null Passed notes none.
struct NameFilter {
    const std::uint64_t* Wanted = nullptr;
    std::uint64_t* Passed = nullptr;
};

/// Reads the tokens of lines [first, end) of a list, in order, on the bytes as they are.
/// Comments run across lines; a string ends at its line's end.
class PascalTokens {
public:
    PascalTokens(const LineList& source, int first, int end);
    /// The next token; kind End once the lines are used up.
    Token Next();
    /// The next token that matters inside a routine's statements: a directive, a keyword that
    /// opens or closes a block or starts a header, or a name the filter wants. Everything
    /// between is passed over at once, its names noted in the filter.
    Token NextInCode(const NameFilter& filter);
    /// Comments, and strings over lines, that open on one line and close on another, as
    /// {open line, close line}; an unclosed one closes on the last line.
    const std::vector<std::pair<int, int>>& LongComments() const { return longComments_; }

private:
    bool NextLine();
    // Skips a comment from pos_ to its close, across lines; false when the lines end first.
    void SkipComment(char close, int openLine);
    Token Directive(std::size_t bodyStart, char close);
    Token NameAt(std::size_t start);
    Token NumberAt(std::size_t start);
    Token TextAt(std::size_t start);
    std::size_t MultiLineQuotes(std::size_t start) const;
    Token MultiLineTextAt(std::size_t start, std::size_t quotes);
    Token SymbolAt(std::size_t start);
    // NextInCode along the current line: true with the token it stops at, false once the
    // line, or the lines a string or comment ran over, are used up.
    bool CodeTokenOnLine(const NameFilter& filter, Token& token);
    // A name at start that NextInCode stops at.
    Token CodeNameAt(std::size_t start, std::size_t end);
    static int Col(std::size_t at) { return static_cast<int>(at); }

    const LineList& source_;
    int line_;
    int end_;
    std::string_view text_; // the current line
    std::size_t pos_ = 0;
    std::vector<std::pair<int, int>> longComments_;
};

} // namespace kelvane::diagnostics
