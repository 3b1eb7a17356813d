#pragma once

#include "DiagnoseSort.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane::diagnostics::test {

/// One fixture: a unit's lines, and every diagnostic its sort gives, in order.
struct Row {
    std::string name;
    std::vector<std::string> lines;
    std::vector<Diagnostic> expected;
};

/// The diagnostics with the lines their texts name counted from 1, as the command line
/// writes them, and so as the rows expect them.
inline std::vector<Diagnostic> AsWritten(const std::vector<Diagnostic>& found) {
    std::vector<Diagnostic> written;
    for (const Diagnostic& diagnostic : found) {
        written.push_back(Diagnostic{diagnostic.Kind, diagnostic.Line, diagnostic.SortedLine,
                                     RenderText(diagnostic, 1)});
    }
    return written;
}

/// Sorts each row's unit with the engine and compares the diagnostics, naming the row that
/// fails; every line a diagnostic names must exist in the input and the sorted file.
inline void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LineList source = kelvane::test::LinesOf(row.lines);
        const std::vector<Diagnostic> found = DiagnoseSort(source, row.name + ".pas");
        EXPECT_EQ(AsWritten(found), row.expected);
        // Through the front door the layout comes from assembly, not from the entries.
        const SortRun run = SortText(kelvane::test::CrLfText(row.lines), row.name + ".pas",
                                     SortedFileGoes::Nowhere);
        EXPECT_EQ(DiagnoseSort(run), found);
        for (const Diagnostic& diagnostic : found) {
            EXPECT_GE(diagnostic.Line, 0);
            EXPECT_LT(diagnostic.Line, source.Count());
            EXPECT_GE(diagnostic.SortedLine, -1);
            EXPECT_LT(diagnostic.SortedLine, source.Count());
            for (const int named : diagnostic.Lines) {
                EXPECT_GE(named, 0);
                EXPECT_LT(named, source.Count());
            }
        }
    }
}

} // namespace kelvane::diagnostics::test

namespace kelvane::diagnostics {
inline void PrintTo(const Diagnostic& diagnostic, std::ostream* out) {
    *out << "{" << (diagnostic.Kind == Severity::Warning ? "Warning" : "Note") << ", "
         << diagnostic.Line << ", " << diagnostic.SortedLine << ", \"" << diagnostic.Text << "\"}";
}
} // namespace kelvane::diagnostics
