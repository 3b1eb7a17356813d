/*
 * Runs the Sort on small Pascal units and checks what it leaves behind: the outcome, the lists,
 * the scan state, the output file and the reported events in order. Open writes a fixture with CR
 * LF line ends, loads it and clears the lists and events, so one test can go through several
 * inputs. A refused layout comes back as CheckFailed, while an error that stops the Sort midway is
 * caught as text through SortError. Line numbers count from 0.
 */
#include "PascalFixtures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using test::CrLfText;
using test::LinesIn;
using test::LinesOf;
using test::ReadBytes;
using test::WriteBytes;
using Lines = std::vector<std::string>;

using SortCommandTest = test::SortTest;

TEST_F(SortCommandTest, ShapesIsSortedWrittenAndReportedInOrder) {
    Open(test::kShapes);
    ASSERT_EQ(lists.Source.Count(), 20);
    // The 20 lines hold 169 characters and their CR LF ends add 40. Moving whole units changes
    // neither figure.
    ASSERT_EQ(lists.Source.TextLength(), 209u);

    ASSERT_EQ(Sort(), SortOutcome::Written);

    EXPECT_EQ(LinesIn(lists.Index), test::kShapesIndex);
    EXPECT_EQ(lists.Sorted.Count(), 20);
    EXPECT_EQ(lists.Sorted.Text().size(), 209u);
    EXPECT_EQ(ReadBytes(OutputPath()), CrLfText(test::kShapesSorted));
    EXPECT_EQ(folder.Names(), (Lines{"Shapes.pas", "Shapes.pas - sorted"}));
    // The top row is the number of entries less three, so 1 gives -2 and 3 gives 0.
    EXPECT_EQ(lists.Reporter.events,
              (Lines{
                  "busy on",
                  "index reset",
                  "sorted reset",
                  "entry added, 1 in the index, top row -2",
                  "yield",
                  "entry added, 2 in the index, top row -1",
                  "yield",
                  "entry added, 3 in the index, top row 0",
                  "yield",
                  "select source line 4",
                  "select source line 6",
                  "index reset",
                  "yield",
                  "index label: Unit count - 3",
                  "index reset",
                  "sorted reset",
                  "sorted label: Post-sorted line count - 20",
                  "information: The sorted file\r\n" + OutputPath() + "\r\nhas been written out.",
                  "instruction labels shown",
                  "busy off",
              }));
    EXPECT_EQ(lists.State.ImplementationLine, 4);
    EXPECT_EQ(lists.State.FirstUnitStart, 6);
    EXPECT_EQ(lists.State.EndLine, 19);
    EXPECT_EQ(lists.State.PendingEntry, ". end.  19");
    EXPECT_TRUE(lists.Index.Sorted());
}

// After the scan alone, entries are unsorted and lack their place in the output. A unit's last
// line is the one before the next unit's start or the end line: TSquare ends at 9 because Area
// starts at 10.
TEST_F(SortCommandTest, ShapesEntriesAreAddedInFileOrder) {
    Open(test::kShapes);
    SortJob job = lists.Job();
    test::Scan(job);
    EXPECT_EQ(LinesIn(lists.Index), (Lines{"TSquare procedure Draw 6 9", ". function Area 10 13",
                                           "TCircle constructor Create 14 18"}));
}

TEST_F(SortCommandTest, FailingLayoutWritesNothingAndShowsTheUnitViewerAfterTheMessage) {
    Open(test::kFailingLayout);
    WriteBytes(OutputPath(), "an earlier output");

    ASSERT_EQ(Sort(), SortOutcome::CheckFailed);

    // Area's start, 6, is above TSquare's, 8, so TSquare gets 5 as its last line and an empty
    // range. The sorted list takes the 8 lines before the first unit, 9 for Area, none for TSquare
    // and the end line: 18 against 16.
    EXPECT_EQ(LinesIn(lists.Index),
              (Lines{". function Area 6 14 8", "TSquare procedure Draw 8 5 17"}));
    EXPECT_EQ(lists.Sorted.Count(), 18);
    EXPECT_EQ(lists.Sorted.Text().size(), 159u);
    EXPECT_EQ(lists.Source.Text().size(), 145u);
    EXPECT_EQ(ReadBytes(OutputPath()), "an earlier output");
    EXPECT_EQ(folder.Names(), (Lines{"Shapes.pas", "Shapes.pas - sorted"}));
    EXPECT_EQ(lists.Reporter.events, (Lines{
                                         "busy on",
                                         "index reset",
                                         "sorted reset",
                                         "entry added, 1 in the index, top row -2",
                                         "yield",
                                         "entry added, 2 in the index, top row -1",
                                         "yield",
                                         "select source line 4",
                                         "select source line 8",
                                         "index reset",
                                         "yield",
                                         "index label: Unit count - 2",
                                         "index reset",
                                         "sorted reset",
                                         "sorted label: Post-sorted line count - 18",
                                         "error: " + test::kFailingLayoutMessage,
                                         "unit viewer shown empty",
                                         "instruction labels shown",
                                         "busy off",
                                     }));
}

// A NUL byte is refused before the scan, wherever it stands: nothing is scanned or written,
// and the lists of an earlier Sort are emptied, as every Sort starts clean. The same holds
// for a source of lines of its own, as a list filled line by line can hold one too.
TEST_F(SortCommandTest, ANulByteIsRefusedBeforeTheScan) {
    using namespace std::string_literals;
    Open(test::kShapes);
    ASSERT_EQ(Sort(), SortOutcome::Written);
    WriteBytes(OutputPath(), "an earlier output");
    Lines withNul = test::kShapes;
    // The s suffix keeps the whole literal; without it the string would end at the NUL.
    withNul[6] = "procedure TSquare.Dr\0aw;"s;
    Open(withNul);
    LineList ownLines = LinesOf(withNul);
    for (const LineList* source : {&lists.Source, &ownLines}) {
        SCOPED_TRACE(source == &ownLines ? "lines of its own" : "loaded from the file");
        lists.Reporter.events.clear();
        // Built by hand, as lists.Job() would take lists.Source both times.
        SortJob job{*source,     lists.Index,          lists.Sorted,
                    lists.State, lists.SourceFileName, lists.Reporter};

        EXPECT_EQ(SortCommand(job), SortOutcome::CheckFailed);
        EXPECT_EQ(lists.Index.Count(), 0);
        EXPECT_EQ(lists.Sorted.Count(), 0);
        EXPECT_EQ(ReadBytes(OutputPath()), "an earlier output");
        // Unlike a size mismatch, this refusal shows neither the unit viewer nor the instruction
        // labels.
        EXPECT_EQ(lists.Reporter.events, (Lines{"busy on", "index reset", "sorted reset",
                                                "error: The input file holds a NUL byte,\r\n"
                                                "the output file will not be written out.",
                                                "busy off"}));
    }
}

// A file that spells implementation with capitals records no header: nothing moves, and
// the copy is the file byte for byte, LF line ends and all.
TEST_F(SortCommandTest, NoImplementationLineWritesTheFileUnchanged) {
    for (const char* implementation : {"Implementation", "IMPLEMENTATION"}) {
        SCOPED_TRACE(implementation);
        const Lines lines = {"unit U;", "", implementation, "", "procedure A;", "begin",
                             "end;",    "", "end."};
        Open(lines);
        std::string lfText;
        for (const std::string& line : lines) {
            lfText += line + "\n";
        }
        // Open has written CR LF, so the file is replaced with bare LF ends and loaded again;
        // otherwise the test could not tell kept line ends from added ones.
        WriteBytes(lists.SourceFileName, lfText);
        lists.Source.LoadFromFile(lists.SourceFileName);

        ASSERT_EQ(Sort(), SortOutcome::Written);
        EXPECT_EQ(lists.Index.Count(), 0);
        EXPECT_NE(std::find(lists.Reporter.events.begin(), lists.Reporter.events.end(),
                            "index label: Unit count - 0"),
                  lists.Reporter.events.end());
        EXPECT_EQ(ReadBytes(OutputPath()), lfText);
    }
}

TEST_F(SortCommandTest, SelectsTheLastImplementationLineThenTheFirstUnitStart) {
    Open({"unit U;", "interface", "procedure A;", "implementation", "", "procedure A;", "begin",
          "end;", "", "implementation", "", "function B: Integer;", "begin", "end;", "", "end."});
    ASSERT_EQ(Sort(), SortOutcome::Written);
    const auto& events = lists.Reporter.events;
    const auto first = std::find(events.begin(), events.end(), "select source line 9");
    ASSERT_NE(first, events.end());
    ASSERT_NE(first + 1, events.end());
    EXPECT_EQ(*(first + 1), "select source line 5");
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.starts_with("select"); }),
              2);
}

struct FailureCase {
    const char* name;
    Lines source;
    std::string message;
    Lines index;  // what the index list keeps
    Lines sorted; // what the sorted list keeps
};

// The Sort stops where the error arises, keeps what it had done, restores the cursor and
// shows no instruction labels.
TEST_F(SortCommandTest, ErrorsStopTheSortAndKeepWhatWasDone) {
    const FailureCase cases[] = {
        {"the end line is line 0",
         {"end.", "unit U;", "implementation", "", "procedure A;", "", "end."},
         "List index out of bounds (-1)",
         {},
         {}},
        {"the walk reaches a comment at line 0",
         {"// top", "unit U;", "interface", "implementation", "procedure A;", "begin", "end;", "",
          "end."},
         "List index out of bounds (-1)",
         {},
         {}},
        {"a header without a name",
         {"unit U;", "implementation", "", "procedure TFoo.Bar", "begin", "end;", "", "end."},
         "'' is not a valid integer value",
         {". procedure  3 6"},
         {"unit U;", "implementation", ""}},
        // The entry's words are read together with the bytes after it, the next entry's.
        {"a header without a name, before a long one",
         {"unit U;", "implementation", "", "procedure TFoo.Bar", "begin", "end;", "",
          "procedure TDocumentWindowController.RefreshEveryPanel;", "begin", "end;", "", "end."},
         "'' is not a valid integer value",
         {". procedure  3 6", "TDocumentWindowController procedure RefreshEveryPanel 7 10"},
         {"unit U;", "implementation", ""}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.source);
        EXPECT_EQ(SortError(), c.message);
        EXPECT_EQ(LinesIn(lists.Index), c.index);
        EXPECT_EQ(LinesIn(lists.Sorted), c.sorted);
        EXPECT_EQ(folder.Names(), (Lines{"Shapes.pas"}));
        const Lines& events = lists.Reporter.events;
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "busy off");
        // The error reaches the caller as an exception and must not be shown as a message too.
        for (const std::string& event : events) {
            EXPECT_FALSE(event.starts_with("sorted label") || event.starts_with("information") ||
                         event.starts_with("error") || event == "instruction labels shown")
                << event;
        }
    }
}

} // namespace
} // namespace kelvane
