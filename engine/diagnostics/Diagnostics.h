#pragma once

#include "LineList.h"

#include <string>
#include <vector>

namespace kelvane::diagnostics {

enum class Severity { Warning, Note };

/// Stands in a finding's text for the number of a line it names. No text that a sort
/// diagnoses holds a NUL byte (such a text is refused whole, before its lines are read), so
/// the text's own characters are never taken for one.
inline constexpr char kLinePlaceholder = '\0';

/// One finding about a unit. Line numbers are 0-based, and so are the lines its text names:
/// the text holds a placeholder for each, and every front end writes them in its own
/// numbering (RenderText).
struct Diagnostic {
    Severity Kind = Severity::Warning;
    int Line = 0;             // in the input file
    int SortedLine = -1;      // where Line lands in the sorted file; -1 when there is none
    std::string Text;         // one kLinePlaceholder for each of Lines, in order
    std::vector<int> Lines{}; // the input or sorted lines the text names, in its order

    bool operator==(const Diagnostic&) const = default;
};

/// A line's number while a finding's text is put together: MakeDiagnostic takes it out into
/// the finding's Lines and leaves a placeholder in its place.
std::string LineMark(int line);
/// A finding whose text names lines with LineMark.
Diagnostic MakeDiagnostic(Severity kind, int line, int sortedLine, std::string markedText);
/// The finding's text with each line it names counted from firstLine: 1 as compilers and
/// editors count, 0 as the window's index entries and hints do.
std::string RenderText(const Diagnostic& diagnostic, int firstLine);

/// One code unit of a sort: its lines in the input and where its first line lands.
struct PlacedUnit {
    int First = 0;       // first line in the input
    int Last = 0;        // last line in the input
    int SortedFirst = 0; // first line in the sorted file

    bool operator==(const PlacedUnit&) const = default;
};

/// How a sort rearranges a file: lines [0, FirstUnitStart) first, then each unit's lines
/// in the order of Units, then lines [EndLine, end).
struct SortLayout {
    int ImplementationLine = 0;
    int FirstUnitStart = 0;
    int EndLine = 0;
    std::vector<PlacedUnit> Units; // in sorted order

    bool operator==(const SortLayout&) const = default;
};

struct UnitFacts;

/// What the sorted file would break when compiled: names used above their declaration;
/// conditional blocks, routines and comments split between code units that the sort puts
/// apart; initialization and finalization sections that no longer stand last; a code unit
/// that carries the implementation keyword away. Warnings, in input line order.
std::vector<Diagnostic> FindCompileHazards(const LineList& source, const SortLayout& layout);
/// The same from facts read beforehand (ReadUnitFacts, UnitFacts.h), which need no sort: they
/// can be read beside the sort, leaving only this quick step for after it. The source is
/// the one the facts were read from, unchanged.
std::vector<Diagnostic> FindCompileHazards(const LineList& source, const SortLayout& layout,
                                           const UnitFacts& facts);

/// Why a sort of this text ends without writing, found from the text alone: notes at the
/// lines that break a layout rule, each naming the rule, or the one note at the first line
/// that holds a NUL byte. Empty when no cause is found.
std::vector<Diagnostic> ExplainRefusal(const LineList& source);
/// For a sort that found no code unit to put in order, and so wrote the text as it was:
/// notes at an "implementation" or "end." that differs from the keyword in letter case
/// alone. Empty when there is none (a program or an include file has nothing to sort).
std::vector<Diagnostic> ExplainNothingSorted(const LineList& source);
/// The lines, in ascending order, above which an empty line mends a cause that
/// ExplainRefusal names: "end." whose walk stops inside the last code unit, and a header
/// (or the comment lines right above it) with no blank line above. Empty when the text has
/// no such cause.
std::vector<int> MendBlankLines(const LineList& source);

/// "FILE:LINE: warning: TEXT" or "FILE:LINE: note: TEXT", LINE and the lines TEXT names
/// counted from 1.
std::string FormatDiagnostic(const std::string& file, const Diagnostic& diagnostic);

} // namespace kelvane::diagnostics
