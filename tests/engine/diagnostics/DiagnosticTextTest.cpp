// A finding names its lines as data: the command line writes them counted from 1, the
// window from 0, around the same words.
#include "DiagnosticsTable.h"

namespace kelvane::diagnostics::test {
namespace {

TEST(DiagnosticText, MarkedLinesBecomeDataWrittenInEitherNumbering) {
    struct Case {
        const char* name;
        std::string marked;
        // The marked lines in the order the text names them, counted from 0 whichever numbering is
        // rendered.
        std::vector<int> lines;
        std::string fromZero;
        std::string fromOne;
    };
    const std::vector<Case> cases = {
        {"no line",
         "no line begins with \"end.\"",
         {},
         "no line begins with \"end.\"",
         "no line begins with \"end.\""},
        {"two lines",
         "lines " + LineMark(6) + " to " + LineMark(9),
         {6, 9},
         "lines 6 to 9",
         "lines 7 to 10"},
        {"at the edges, beside digits and braces",
         LineMark(0) + " {$IFDEF X1} 2" + LineMark(41),
         {0, 41},
         "0 {$IFDEF X1} 241",
         "1 {$IFDEF X1} 242"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The -1 means that there is no sorted line, as for a note. Index 3 becomes the 4 in
        // "U.pas:4", because the command line form counts from 1 in its prefix as well as in the
        // text.
        const Diagnostic made = MakeDiagnostic(Severity::Note, 3, -1, row.marked);
        EXPECT_EQ(made.Lines, row.lines);
        // In the last case the mark for 41 follows a literal 2, giving "241" from 0 and "242" from
        // 1: the mark alone is shifted, and digits already in the text stay as they are.
        EXPECT_EQ(RenderText(made, 0), row.fromZero);
        EXPECT_EQ(RenderText(made, 1), row.fromOne);
        EXPECT_EQ(FormatDiagnostic("U.pas", made), "U.pas:4: note: " + row.fromOne);
    }
}

// Beta calls Zeta, and the sort puts Beta first.
TEST(DiagnosticText, AWarningNamesTheLinesOfBothFiles) {
    const LineList source = kelvane::test::LinesOf(
        {"unit U;", "", "interface", "", "implementation", "", "procedure Zeta;", "begin", "end;",
         "", "procedure Beta;", "begin", "  Zeta;", "end;", "", "end."});
    const std::vector<Diagnostic> found = DiagnoseSort(source, "U.pas");
    // Stops the test here when the count is wrong, since front() on an empty vector is undefined.
    ASSERT_EQ(found.size(), 1U);
    const Diagnostic& warning = found.front();
    EXPECT_EQ(warning.Line, 12);
    // These follow the order of the sentence: the call's sorted line, the declaration's input
    // line, then its sorted line. Beta moves from index 10 to 6, taking its call from 12 to 8, and
    // Zeta lands at 11.
    EXPECT_EQ(warning.Lines, (std::vector<int>{8, 6, 11}));
    EXPECT_EQ(RenderText(warning, 0), "\"Zeta\" would be used before it is declared: the sort "
                                      "puts this line at sorted line 8 and its declaration "
                                      "(line 6) at sorted line 11");
    EXPECT_EQ(FormatDiagnostic("U.pas", warning),
              "U.pas:13: warning: \"Zeta\" would be used before it is declared: the sort puts "
              "this line at sorted line 9 and its declaration (line 7) at sorted line 12");
}

} // namespace
} // namespace kelvane::diagnostics::test
