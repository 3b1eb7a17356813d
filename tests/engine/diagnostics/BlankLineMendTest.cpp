// Each refusal that an empty line mends, as a small unit: the input lines above which one
// is added, and the exact text written once it is.
#include "BlankLineMend.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane::diagnostics::test {
namespace {

using Lines = std::vector<std::string>;

struct MendRow {
    std::string name;
    Lines input;
    std::vector<int> added; // input lines, from 0
    Lines written;          // empty when no mend lets the sort through
};

MendedSort Mend(const Lines& input) {
    const LineList source = kelvane::test::LinesOf(input);
    return SortWithBlankLines(source, "Mended.pas", SortedFileGoes::ToMemory,
                              [] { return SortSettings{}; });
}

const Lines kTop = {"unit U;", "", "interface", "", "implementation", "", "{ Shapes }", ""};

Lines WithTop(const Lines& rest) {
    Lines lines = kTop;
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

TEST(BlankLineMend, AddsTheBlankLinesTheNotesAskForAndWrites) {
    const std::vector<MendRow> rows = {
        {"EndLineWithoutBlankLineAbove",
         WithTop({"procedure Zeta;", "begin", "end;", "", "// Alpha comes last", "procedure Alpha;",
                  "begin", "end;", "end."}),
         {16},
         WithTop({"// Alpha comes last", "procedure Alpha;", "begin", "end;", "", "procedure Zeta;",
                  "begin", "end;", "", "end."})},
        {"HeaderWithNeitherBlankLineNorComment",
         WithTop(
             {"procedure Zeta;", "begin", "end;", "procedure Alpha;", "begin", "end;", "", "end."}),
         {11},
         WithTop({"procedure Alpha;", "begin", "end;", "", "procedure Zeta;", "begin", "end;", "",
                  "end."})},
        {"CommentBlockWithoutBlankLineAbove",
         WithTop({"procedure Zeta;", "begin", "end;", "// Alpha", "// comes first",
                  "procedure Alpha;", "begin", "end;", "", "end."}),
         {11},
         WithTop({"// Alpha", "// comes first", "procedure Alpha;", "begin", "end;", "",
                  "procedure Zeta;", "begin", "end;", "", "end."})},
        {"HeaderAndEndLineBoth",
         WithTop({"procedure Zeta;", "begin", "end;", "procedure Alpha;", "begin", "end;", "",
                  "// Beta", "procedure Beta;", "begin", "end;", "end."}),
         {11, 19},
         WithTop({"procedure Alpha;", "begin", "end;", "", "// Beta", "procedure Beta;", "begin",
                  "end;", "", "procedure Zeta;", "begin", "end;", "", "end."})},
        // A header without its name on its line is no fault of the layout: the blank line
        // above end. alone does not let the sort through, so nothing is written.
        {"HeaderWithoutNameStaysRefused",
         WithTop({"procedure Zeta", "  (A: Integer);", "begin", "end;", "", "// last",
                  "procedure Alpha;", "begin", "end;", "end."}),
         {},
         {}},
        {"CommentOnTheFirstLine",
         {"// top", "unit U;", "interface", "implementation", "procedure A;", "begin", "end;", "",
          "end."},
         {},
         {}},
        // With no implementation section, or no code unit in it, there is nothing to sort:
        // a blank line added above "end." would change the file and order nothing.
        {"NoImplementationLine", {"procedure Zeta;", "begin", "end;", "", "// x", "end."}, {}, {}},
        {"NoCodeUnit",
         {"unit U;", "", "interface", "", "implementation", "", "uses A;", "// x", "end."},
         {},
         {}},
    };
    for (const MendRow& row : rows) {
        SCOPED_TRACE(row.name);
        const MendedSort mended = Mend(row.input);
        EXPECT_EQ(mended.Added, row.added);
        if (row.written.empty()) {
            continue;
        }
        ASSERT_EQ(mended.Run.Outcome, SortOutcome::Written) << mended.Run.Message;
        EXPECT_EQ(mended.Run.SortedText, kelvane::test::CrLfText(row.written));
    }
}

// The mended text keeps the input's own line break, and the check that links it to the
// input sees an added line that is not empty, or one too many.
TEST(BlankLineMend, MendedTextHoldsTheInputAndEmptyLinesAlone) {
    const SortRun loaded = SortText("a\nb\nc\n", "Lf.pas", SortedFileGoes::Nowhere);
    EXPECT_EQ(TextWithBlankLines(loaded.Source, {0, 2}), "\na\nb\n\nc\n");
    const LineList input = kelvane::test::LinesOf({"a", "b", "c"});
    EXPECT_TRUE(HoldsInputAndBlankLines(kelvane::test::LinesOf({"a", "", "b", "c"}), input, {1}));
    EXPECT_FALSE(HoldsInputAndBlankLines(kelvane::test::LinesOf({"a", " ", "b", "c"}), input, {1}));
    EXPECT_FALSE(
        HoldsInputAndBlankLines(kelvane::test::LinesOf({"a", "", "b", "c", ""}), input, {1}));
    EXPECT_FALSE(HoldsInputAndBlankLines(kelvane::test::LinesOf({"a", "b", "", "c"}), input, {1}));
}

} // namespace
} // namespace kelvane::diagnostics::test
