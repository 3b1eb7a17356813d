// The Sort's behaviour where a plain reading of its steps would leave a fault: repeated
// sorts, files without an end line, writes that fail, and layouts whose damage the size
// check cannot see.
#include "PascalFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using test::CrLfText;
using test::LinesIn;
using test::ReadBytes;
using test::WriteBytes;
using Lines = std::vector<std::string>;

using SortMendsTest = test::SortTest;

TEST_F(SortMendsTest, SortingTheSameFileAgainGivesTheSameEntriesAndFile) {
    Open(test::kShapes);
    SortJob job = lists.Job();
    ASSERT_EQ(SortCommand(job), SortOutcome::Written);
    const Lines events = lists.Reporter.events;

    // Once with the same job and once with a new one, as a window might do either; the
    // index list stays in sorted mode from the first run.
    for (const bool sameJob : {true, false}) {
        SCOPED_TRACE(sameJob ? "same job" : "new job");
        WriteBytes(OutputPath(), "");
        lists.Reporter.events.clear();
        SortJob newJob = lists.Job();
        ASSERT_EQ(SortCommand(sameJob ? job : newJob), SortOutcome::Written);
        EXPECT_EQ(LinesIn(lists.Index), test::kShapesIndex);
        EXPECT_EQ(LinesIn(lists.Sorted), test::kShapesSorted);
        EXPECT_EQ(ReadBytes(OutputPath()), CrLfText(test::kShapesSorted));
        EXPECT_EQ(lists.Reporter.events, events);
    }
}

TEST_F(SortMendsTest, AFileWithoutAnEndLineStopsAfterTheScan) {
    const Lines noEnd = {"unit Plain;", "", "implementation", "",      "procedure A;", "begin",
                         "end;",        "", "procedure B;",   "begin", "end;"};
    // Once on fresh lists and once after another file has left its end line behind.
    for (const bool sortedBefore : {false, true}) {
        SCOPED_TRACE(sortedBefore ? "after another file" : "first file");
        if (sortedBefore) {
            Open(test::kShapes);
            ASSERT_EQ(Sort(), SortOutcome::Written);
        }
        Open(noEnd, "Plain.pas");
        EXPECT_EQ(SortError(), "No line beginning with \"end.\" was found");
        EXPECT_EQ(LinesIn(lists.Index), (Lines{". procedure A 4 7"}));
        EXPECT_EQ(lists.Sorted.Count(), 0);
        EXPECT_FALSE(std::filesystem::exists(OutputPath()));
        EXPECT_EQ(lists.Reporter.events,
                  (Lines{"busy on", "index reset", "sorted reset",
                         "entry added, 1 in the index, top row -2", "yield", "busy off"}));
    }
}

TEST_F(SortMendsTest, AnOutputNameTakenByAFolderIsNotReplaced) {
    Open(test::kShapes);
    std::filesystem::create_directory(OutputPath());
    WriteBytes(OutputPath() + "/inside", "kept");

    EXPECT_EQ(SortError(), "Cannot create file " + OutputPath());
    EXPECT_EQ(folder.Names(), (Lines{"Shapes.pas", "Shapes.pas - sorted"}));
    EXPECT_EQ(ReadBytes(OutputPath() + "/inside"), "kept");
    const Lines& events = lists.Reporter.events;
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "sorted label: Post-sorted line count - 20");
    EXPECT_EQ(events.back(), "busy off");
}

TEST_F(SortMendsTest, AMissingOutputFolderCannotCreateTheFile) {
    Open(test::kShapes);
    lists.SourceFileName = (folder.Path() / "gone" / "Shapes.pas").string();
    EXPECT_EQ(SortError(), "Cannot create file " + lists.SourceFileName + " - sorted");
    EXPECT_EQ(folder.Names(), (Lines{"Shapes.pas"}));
}

struct BalancedCase {
    const char* name;
    Lines source;
    bool written;
};

// In both layouts a comment-start line above the end line loses lines while a header with
// no blank line above it doubles as many lines of the same total length, so the sizes
// agree. In the first the lost and doubled lines differ; in the second they are the same
// lines, so the output is still the input's lines rearranged.
TEST_F(SortMendsTest, LinesLostAndDoubledInBalanceAreCaughtUnlessTheyAreTheSameLines) {
    const BalancedCase cases[] = {
        {"different lines",
         {"unit U;", "", "interface", "", "implementation", "", "{AB}", "", "procedure P;", "begin",
          "end;", "procedure Q;", "begin", "end;", "", "{B}", "x", "end."},
         false},
        {"the same lines",
         {"unit U;",
          "",
          "interface",
          "",
          "implementation",
          "",
          "{A}",
          "x",
          "",
          "procedure P;",
          "begin",
          "end;",
          "procedure Q;",
          "begin",
          "end;",
          "",
          "{A}",
          "",
          "x",
          "end."},
         true},
    };
    for (const BalancedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.source);
        std::filesystem::remove(OutputPath());
        WriteBytes(OutputPath(), "earlier");

        const SortOutcome outcome = Sort();

        // The size check alone would have passed.
        EXPECT_EQ(lists.Sorted.Count(), lists.Source.Count());
        EXPECT_EQ(lists.Sorted.TextLength(), lists.Source.TextLength());
        EXPECT_NE(LinesIn(lists.Sorted), LinesIn(lists.Source));
        const Lines& events = lists.Reporter.events;
        ASSERT_GE(events.size(), 4u);
        if (c.written) {
            EXPECT_EQ(outcome, SortOutcome::Written);
            EXPECT_EQ(ReadBytes(OutputPath()), lists.Sorted.Text());
            continue;
        }
        EXPECT_EQ(outcome, SortOutcome::CheckFailed);
        EXPECT_EQ(ReadBytes(OutputPath()), "earlier");
        EXPECT_EQ(Lines(events.end() - 4, events.end()),
                  (Lines{"error: The sorted file does not hold the same lines as the input "
                         "file,\r\nthe output file will not be written out.",
                         "unit viewer shown empty", "instruction labels shown", "busy off"}));
    }
}

} // namespace
} // namespace kelvane
