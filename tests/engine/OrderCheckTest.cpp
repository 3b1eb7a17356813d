// --check's question: do the code units already stand in order by object, kind and name?
#include "OrderCheck.h"
#include "PascalFixtures.h"
#include "Sorting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// A unit whose code units are the given ones, each two lines and a blank line; the first
// one's header stands at line `firstAt`, after blank lines that pad the preamble.
std::vector<std::string> UnitOf(const std::vector<std::string>& headers, int firstAt = 6) {
    std::vector<std::string> lines = {"unit U;", "", "interface", "", "implementation"};
    while (static_cast<int>(lines.size()) < firstAt) {
        lines.push_back("");
    }
    for (const std::string& header : headers) {
        lines.insert(lines.end(), {header, "begin end;", ""});
    }
    lines.push_back("end.");
    return lines;
}

TEST(OrderCheckTest, UnitsStandInOrderByObjectKindAndName) {
    const struct {
        const char* name;
        std::vector<std::string> unit;
        bool inOrder;
        bool sortChangesText;
    } cases[] = {
        {"out of order", test::kShapes, false, true},
        {"sorted already", test::kShapesSorted, true, false},
        // Overloads at lines 8 and 11: the sort puts "11" before "8", as the index orders
        // line fields as text, yet the unit counts as in order.
        {"overloads straddling a power of ten",
         UnitOf({"function Max(A, B: Integer): Integer;", "function Max(A, B: Double): Double;"},
                8),
         true, true},
        {"overloads of an object, letter case apart",
         UnitOf({"procedure TFoo.Load(S: TStream);", "procedure tfoo.LOAD(const F: string);"}, 8),
         true, true},
        {"overloads in order, another unit out of it",
         UnitOf({"procedure Zed;", "function Max(A: Integer): Integer;",
                 "function Max(A: Double): Double;"},
                8),
         false, true},
        {"objects in order, letter case apart",
         UnitOf({"procedure tAlpha.Run;", "procedure TBeta.Run;"}), true, false},
        {"kinds out of order within an object",
         UnitOf({"procedure TFoo.Run;", "constructor TFoo.Create;"}), false, true},
        {"no code unit", UnitOf({}), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SortRun run = SortText(CrLf(c.unit), "U.pas", SortedFileGoes::ToMemory);
        ASSERT_EQ(run.Outcome, SortOutcome::Written) << run.Error << run.Message;
        EXPECT_EQ(StandsInOrder(run.Source, run.Index, run.State), c.inOrder);
        // The order a sort writes is the index's own, whatever the check makes of it.
        EXPECT_EQ(run.SortedText != CrLf(c.unit), c.sortChangesText);
    }
}

// Sorting a sorted file again may swap overloads once more, but its check passes.
TEST(OrderCheckTest, ASortedFilePassesTheCheck) {
    const std::vector<std::string> unit =
        UnitOf({"function Max(A: Double): Double;", "procedure Zed;",
                "function Max(A, B: Integer): Integer;", "procedure TFoo.Run;"},
               9);
    const SortRun first = SortText(CrLf(unit), "U.pas", SortedFileGoes::ToMemory);
    ASSERT_EQ(first.Outcome, SortOutcome::Written);
    EXPECT_FALSE(StandsInOrder(first.Source, first.Index, first.State));
    const SortRun second = SortText(first.SortedText, "U.pas", SortedFileGoes::ToMemory);
    ASSERT_EQ(second.Outcome, SortOutcome::Written);
    EXPECT_TRUE(StandsInOrder(second.Source, second.Index, second.State));
}

} // namespace
} // namespace kelvane
