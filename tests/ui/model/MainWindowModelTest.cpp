// The main window's behaviour without a window: each command, and what the window then
// shows, read from the model as a face reads it.
#include "MainWindowModel.h"
#include "PascalFixtures.h"
#include "RecordingFace.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvane::ui::model::test {
namespace {

using kelvane::test::CrLfText;
using kelvane::test::LinesIn;
using kelvane::test::ReadBytes;
using kelvane::test::TempFolder;
using kelvane::test::WriteBytes;

// The closing line stands above the implementation line, and a Sort of this fails with index -1.
// The table of commands expects the 3 source lines to stay and the other two lists to stay empty.
const std::vector<std::string> kEarlyEnd = {"end.", "", "implementation"};
// A header with nothing after its keyword leaves the unit name, and with it field 4, empty:
// assembly stops there and the entries stay without field 6.
const std::vector<std::string> kBrokenHeader = {
    "unit Broken;", "", "implementation", "", "procedure X;", "begin",
    "end;",         "", "procedure ",     "", "end."};

// Open answers the dialog through the face, while Seen and Placement turn the model's state into
// one string, so that a table can hold the expected window as text.
class MainWindowModelTest : public ::testing::Test {
protected:
    // The model is built with the face, so the face can be given its pointer back only here, once
    // both exist. RecordingFace::CloseWindow asks MayClose through that pointer; without it closed
    // would stay false.
    MainWindowModelTest() {
        face_.model = &window_;
        window_.FormShow();
    }

    std::string Unit(const std::string& name, const std::vector<std::string>& lines) {
        const std::string path = folder_ / name;
        WriteBytes(path, CrLfText(lines));
        return path;
    }
    // The answer must be in the queue before the command runs, since ChooseUnit takes it from the
    // front. An empty path cancels the dialog. If the model ignores the command, the answer stays
    // queued for the next dialog.
    void Open(const std::string& path) {
        face_.answers.push_back(path);
        window_.Open();
    }

    // The window in one line, so that a failing comparison shows all of it: caption, menu,
    // count labels, the visible instruction labels and the three lists' line counts.
    std::string Seen() const {
        const MenuState& menu = window_.Menu();
        std::string seen = window_.Caption() + " | close=" + std::to_string(menu.CloseEnabled) +
                           " sort=" + std::to_string(menu.SortEnabled) +
                           " default=" + (menu.Default == FileMenuDefault::Open ? "Open" : "Sort") +
                           " | ";
        for (const Label label : {Label::SourceCount, Label::IndexCount, Label::SortedCount}) {
            seen += window_.LabelOf(label).Text + "|";
        }
        seen += " shown:";
        for (const Label label : {Label::IndexHelp, Label::SourceHelp, Label::SortedHelp}) {
            if (window_.LabelOf(label).Visible) {
                // The number is the enumerator's value plus one: SourceHelp, alone after an Open,
                // prints as 5, and all three after a Sort print as 4 5 6.
                seen.append(" ").append(std::to_string(static_cast<int>(label) + 1));
            }
        }
        seen += " | lines";
        for (const ListId list : {ListId::Source, ListId::Index, ListId::Sorted}) {
            seen.append(" ").append(std::to_string(window_.Lines(list).Count()));
        }
        return seen;
    }
    // Gives the selected row and the top row of both lists, as in "source 10/7 sorted 6/3". A dash
    // means that no top row was asked for, so a list that was filled but not moved reads "-1/-".
    std::string Placement() const {
        const auto of = [this](ListId list) {
            const ListBrowsing& browsing = window_.Browsing(list);
            return std::to_string(browsing.Selected) + "/" +
                   (browsing.Top ? std::to_string(*browsing.Top) : "-");
        };
        return "source " + of(ListId::Source) + " sorted " + of(ListId::Sorted);
    }

    // The order of these three matters: window_ is built from face_, so face_ must be declared
    // above it, and members are destroyed in reverse order, so the model goes while its face and
    // the folder still exist.
    TempFolder folder_;
    RecordingFace face_;
    MainWindowModel window_{face_};
};

// The cases share one fixture, and the caption outlives Close, so "start" has to stay first: after
// any other case here the caption would hold a path. The rest of the window is reset between
// cases.
TEST_F(MainWindowModelTest, CommandsLeaveTheWindowAsTheyShould) {
    const std::string shapes = Unit("Shapes.pas", kelvane::test::kShapes);
    const std::string missing = folder_ / "Gone.pas";
    const std::string early = Unit("Early.pas", kEarlyEnd);
    struct Case {
        const char* name;
        std::function<void()> steps;
        std::string seen;
        std::string lastCall; // empty: no call of the face at all
    };
    const std::string opened = "Kelvane - " + shapes;
    const std::vector<Case> cases = {
        {"start", [] {}, "Kelvane | close=0 sort=0 default=Open | ||| shown: | lines 0 0 0", ""},
        {"open", [&] { Open(shapes); },
         opened + " | close=1 sort=1 default=Sort | Pre-sorted line count - 20||| shown: 5 | "
                  "lines 20 0 0",
         "open dialog"},
        {"cancelled open",
         [&] {
             Open(shapes);
             Open("");
         },
         opened + " | close=1 sort=1 default=Sort | Pre-sorted line count - 20||| shown: 5 | "
                  "lines 20 0 0",
         "open dialog"},
        {"sort",
         [&] {
             Open(shapes);
             window_.Sort();
         },
         opened + " | close=1 sort=1 default=Sort | Pre-sorted line count - 20|Unit count - "
                  "3|Post-sorted line count - 20| shown: 4 5 6 | lines 20 3 20",
         "busy off"},
        {"failed open after a sort",
         [&] {
             Open(shapes);
             window_.Sort();
             // A failed Open empties the three lists and their labels, but caption and menu stay
             // as the first Open set them.
             Open(missing);
         },
         opened + " | close=1 sort=1 default=Sort | ||| shown: | lines 0 0 0",
         "failure: Cannot open file " + missing + "."},
        {"close",
         [&] {
             Open(shapes);
             window_.Sort();
             window_.Close();
         },
         opened + " | close=0 sort=0 default=Open | ||| shown: | lines 0 0 0", "busy off"},
        {"failed sort: no full stop after a bracket",
         [&] {
             Open(early);
             // The failure has to be the last call while busy ends up false, so the busy state is
             // over before the message is shown.
             window_.Sort();
         },
         "Kelvane - " + early +
             " | close=1 sort=1 default=Sort | Pre-sorted line count - 3||| shown: 5 | lines 3 0 0",
         "failure: List index out of bounds (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        face_.calls.clear();
        // Puts away what the case before left in the lists, labels and menu. The calls are cleared
        // again afterwards so that only the case's own steps count.
        window_.Close();
        face_.calls.clear();
        c.steps();
        EXPECT_EQ(Seen(), c.seen);
        EXPECT_EQ(face_.calls.empty() ? "" : face_.calls.back(), c.lastCall);
        EXPECT_FALSE(face_.busy);
    }
}

// The exact list of calls fixes their order. The face adds "(busy)" to an outcome shown before
// EndBusy, so the suffix proves that the busy state still holds while the user reads the message.
TEST_F(MainWindowModelTest, SortWritesTheFileAndTellsItWhileBusy) {
    const std::string shapes = Unit("Shapes.pas", kelvane::test::kShapes);
    Open(shapes);
    face_.calls.clear();
    window_.Sort();
    EXPECT_EQ(face_.calls, (std::vector<std::string>{"busy on",
                                                     "Information: The sorted file\n" + shapes +
                                                         " - sorted\nhas been written out. (busy)",
                                                     "busy off"}));
    EXPECT_EQ(LinesIn(window_.Lines(ListId::Index)), kelvane::test::kShapesIndex);
    EXPECT_EQ(ReadBytes(shapes + " - sorted"), CrLfText(kelvane::test::kShapesSorted));
    EXPECT_EQ(window_.Browsing(ListId::Source).Selected, 6);
    EXPECT_FALSE(window_.UnitViewerVisible());
    EXPECT_GT(face_.eventsRun, 0);
    EXPECT_TRUE(face_.shown.Has(Part::IndexEntriesAdded));
}

// The commands are issued from inside the Sort's own LetEventsRun. The window must end as after an
// undisturbed Sort, with 20, 3 and 20 lines, and the Exit asked for meanwhile takes effect only
// after "busy off".
TEST_F(MainWindowModelTest, CommandsDuringASortAreIgnoredAndExitWaitsForIt) {
    const std::string shapes = Unit("Shapes.pas", kelvane::test::kShapes);
    Open(shapes);
    face_.answers.push_back(Unit("Other.pas", {"unit Other;"}));
    // Runs once: the face swaps the function for nullptr before calling it, so events run later in
    // the same Sort do not issue the commands again.
    face_.duringEvents = [this] {
        EXPECT_TRUE(window_.SortRunning());
        window_.Close();
        window_.Open();
        window_.Sort();
        window_.AddBlankLines();
        window_.Exit();
        EXPECT_FALSE(face_.closed);
    };
    face_.calls.clear();
    window_.Sort();
    EXPECT_EQ(Seen(), "Kelvane - " + shapes +
                          " | close=1 sort=1 default=Sort | Pre-sorted line count - 20|Unit "
                          "count - 3|Post-sorted line count - 20| shown: 4 5 6 | lines 20 3 20");
    EXPECT_EQ(std::count(face_.calls.begin(), face_.calls.end(), "open dialog"), 0);
    EXPECT_EQ(face_.calls.back(), "close window");
    EXPECT_TRUE(face_.closed);
}

TEST_F(MainWindowModelTest, AnIndexEntryShowsItsUnitInBothLists) {
    Open(Unit("Shapes.pas", kelvane::test::kShapes));
    window_.Sort();
    // The top rows asked for; the face scrolls as far as the list can.
    const std::vector<std::string> expected = {"source 10/7 sorted 6/3", "source 14/11 sorted 10/7",
                                               "source 6/3 sorted 15/12"};
    for (int row = 0; row < 3; ++row) {
        window_.UserSelected(ListId::Index, row);
        EXPECT_EQ(Placement(), expected[static_cast<std::size_t>(row)]) << "entry " << row;
    }
    EXPECT_EQ(window_.Browsing(ListId::Source).Hint, "");
    window_.UserSelected(ListId::Source, 5);
    window_.UserSelected(ListId::Sorted, 0);
    EXPECT_EQ(window_.Browsing(ListId::Source).Hint, "5");
    EXPECT_EQ(window_.Browsing(ListId::Sorted).Hint, "0");
    // A selection the program makes leaves the hints alone.
    window_.UserSelected(ListId::Index, 1);
    EXPECT_EQ(window_.Browsing(ListId::Source).Hint, "5");
    EXPECT_FALSE(window_.UnitViewerVisible());
}

// The viewer comes up empty once the error message is gone, and from then on shows the lines of
// the entry chosen in the index.
TEST_F(MainWindowModelTest, AFailedCheckBringsUpTheUnitViewer) {
    const std::string path = Unit("Shapes.pas", kelvane::test::kFailingLayout);
    Open(path);
    face_.calls.clear();
    // Starts as true so that the check for false fails if the message never came and the lambda
    // never ran.
    bool viewerDuringMessage = true;
    face_.duringMessage = [&] { viewerDuringMessage = window_.UnitViewerVisible(); };
    window_.Sort();
    EXPECT_EQ(face_.calls[1],
              "Error: " + WithPlainLineBreaks(kelvane::test::kFailingLayoutMessage) + " (busy)");
    EXPECT_FALSE(viewerDuringMessage);
    EXPECT_TRUE(window_.UnitViewerVisible());
    EXPECT_EQ(window_.UnitViewer().Count(), 0);

    // Area runs from 6 to 14; Draw's last line lies above its first, so it shows nothing.
    window_.UserSelected(ListId::Index, 0);
    const std::vector<std::string> area(kelvane::test::kFailingLayout.begin() + 6,
                                        kelvane::test::kFailingLayout.begin() + 15);
    EXPECT_EQ(LinesIn(window_.UnitViewer()), area);
    window_.UserSelected(ListId::Index, 1);
    EXPECT_EQ(Placement(), "source 8/5 sorted 17/14");
    EXPECT_EQ(window_.UnitViewer().Count(), 0);
    // Close leaves the viewer as it is.
    window_.UserSelected(ListId::Index, 0);
    // The click above refilled the viewer; left empty by entry 1, it could not show whether Close
    // clears it.
    window_.Close();
    EXPECT_TRUE(window_.UnitViewerVisible());
    EXPECT_EQ(LinesIn(window_.UnitViewer()), area);
}

TEST_F(MainWindowModelTest, AnEntryWithoutItsSortedLineReportsTheConversionError) {
    Open(Unit("Broken.pas", kBrokenHeader));
    window_.Sort();
    EXPECT_EQ(face_.calls.back(), "failure: '' is not a valid integer value.");
    face_.calls.clear();
    window_.UserSelected(ListId::Index, 1);
    EXPECT_EQ(face_.calls, std::vector<std::string>{"failure: '' is not a valid integer value."});
    // The source list had moved before the failure.
    EXPECT_EQ(window_.Browsing(ListId::Source).Selected, 4);
    EXPECT_TRUE(face_.shown.Has(Part::SourceSelection));
}

// After the outcome's own message, and no other, the findings tell what the Sort found;
// choosing the first selects its line in the source list and where it lands in the sorted
// list. Open and Close put them away.
TEST_F(MainWindowModelTest, ASortTellsWhatItFound) {
    const auto withImplementation = [](const char* keyword) {
        return std::vector<std::string>{
            "unit S;", "", "interface",    "",      keyword, "", "procedure B;", "begin",
            "end;",    "", "procedure A;", "begin", "end;",  "", "end."};
    };
    struct Case {
        const char* name;
        std::vector<std::string> unit;
        std::string outcome;
        std::string summary; // empty: nothing to tell, the pane is hidden
        std::string firstRow;
        bool safeOrder;
        int blankLines;
        std::string placement;
    };
    const std::vector<Case> cases = {
        {"a name used above its declaration", kelvane::test::kCallsBelow, "Information",
         "1 warning: the sorted file may not compile",
         "warning, line 13: \"Zeta\" would be used before it is declared: the sort puts this "
         "line at sorted line 8 and its declaration (line 6) at sorted line 11",
         true, 0, "source 13/10 sorted 8/5"},
        {"two names used above their declarations", kelvane::test::kTwoCallsBelow, "Information",
         "2 warnings: the sorted file may not compile",
         "warning, line 18: \"Zeta\" would be used before it is declared: the sort puts this "
         "line at sorted line 8 and its declaration (line 6) at sorted line 16",
         true, 0, "source 18/15 sorted 8/5"},
        {"a refusal", kelvane::test::kFailingLayout, "Error",
         "1 note: why the sorted file was not written",
         "note, line 11: this header has no blank line above it, so its code unit begins at the "
         "nearest comment above it that has a blank line over it, on line 6: lines 6 to 7 would "
         "stand both before the first code unit and in this one (layout rule: \"there is one "
         "blank line between units.\")",
         false, 1, "source 11/8 sorted 13/10"},
        {"nothing sorted, for a letter case", withImplementation("Implementation"), "Information",
         "1 note: why no code unit was put in order",
         "note, line 4: this line's first word is \"Implementation\": only \"implementation\", in "
         "lower case, begins the implementation section (layout rule: \"Kelvane will sort all "
         "code units in the implementation section\")",
         false, 0, "source 4/1 sorted 4/1"},
        {"nothing to tell", withImplementation("implementation"), "Information", "", "", false, 0,
         "source 6/- sorted -1/-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Unit("Unit.pas", c.unit);
        Open(path);
        face_.calls.clear();
        window_.Sort();
        ASSERT_EQ(face_.calls.size(), 3u);
        EXPECT_TRUE(face_.calls[1].starts_with(c.outcome + ": "));
        const FindingsReport& report = window_.Findings();
        EXPECT_EQ(report.Summary, c.summary);
        EXPECT_EQ(report.OffersSafeSort, c.safeOrder);
        EXPECT_EQ(report.BlankLinesToAdd, c.blankLines);
        EXPECT_EQ(report.Rows.empty() ? "" : FindingText(report.Rows.front()), c.firstRow);
        // In the last case there is no row 0 and the call changes nothing: source 6 without a top
        // is where the Sort itself left the list.
        window_.ChooseFinding(0);
        EXPECT_EQ(Placement(), c.placement);

        // The face adds up the parts it is told of, so they are reset here to make the check below
        // speak of this Open alone.
        face_.shown = Parts();
        Open(path);
        EXPECT_TRUE(window_.Findings().Summary.empty());
        EXPECT_TRUE(window_.Findings().Rows.empty());
        EXPECT_EQ(face_.shown.Has(Part::Findings), !c.summary.empty());
        window_.Sort();
        window_.Close();
        EXPECT_TRUE(window_.Findings().Rows.empty());
    }
}

TEST_F(MainWindowModelTest, WarningsOfferTheSafeOrderWhichHasNone) {
    const std::string path = Unit("W.pas", kelvane::test::kCallsBelow);
    Open(path);
    window_.Sort();
    const FindingsReport& report = window_.Findings();
    EXPECT_EQ(report.Summary, "1 warning: the sorted file may not compile");
    EXPECT_TRUE(report.OffersSafeSort);
    ASSERT_EQ(report.Rows.size(), 1u);
    // Alpha's call of Zeta, at line 13, lands at sorted line 8.
    window_.ChooseFinding(0);
    EXPECT_EQ(Placement(), "source 13/10 sorted 8/5");
    window_.ChooseFinding(7); // no such row: nothing moves
    EXPECT_EQ(Placement(), "source 13/10 sorted 8/5");

    window_.SafeSort();
    EXPECT_TRUE(window_.Findings().Summary.empty());
    // Zeta is declared above Alpha's call in this unit, so the order without warnings is the one
    // it already has, and the sorted file equals the unit byte for byte.
    EXPECT_EQ(ReadBytes(path + " - sorted"), CrLfText(kelvane::test::kCallsBelow));
}

TEST_F(MainWindowModelTest, TheMissingBlankLinesAreAddedAndTheSortRunsAgain) {
    const std::string path = Unit("Shapes.pas", kelvane::test::kFailingLayout);
    Open(path);
    window_.Sort();
    EXPECT_EQ(window_.Findings().BlankLinesToAdd, 1);
    EXPECT_FALSE(window_.Findings().OffersSafeSort);

    window_.AddBlankLines();
    EXPECT_EQ(window_.Lines(ListId::Source).Count(), 17);
    EXPECT_EQ(window_.LabelOf(Label::SourceCount).Text, "Pre-sorted line count - 17");
    EXPECT_EQ(window_.Lines(ListId::Source).View(11), "");
    EXPECT_EQ(face_.calls.back(), "busy off");
    ASSERT_FALSE(window_.Findings().Rows.empty());
    const FindingRow& added = window_.Findings().Rows.front();
    EXPECT_EQ(FindingText(added), "note, line 11: a blank line was added here");
    EXPECT_EQ(window_.Findings().Summary, "1 blank line added before the sorted file was written");
    // One added line is two bytes, CR and LF. The sorted file is longer than the unit by just
    // these, which also shows that the unit on disk did not get the blank line.
    EXPECT_EQ(ReadBytes(path + " - sorted").size(), ReadBytes(path).size() + 2);
    // Nothing is missing any more: the offer is not made again.
    window_.AddBlankLines();
    EXPECT_EQ(window_.Lines(ListId::Source).Count(), 17);
}

TEST_F(MainWindowModelTest, HelpAndAboutOpenTheirWindows) {
    face_.programFile = KELVANE_SORT_PROGRAM;
    window_.About();
    window_.Contents();
    EXPECT_EQ(face_.calls,
              (std::vector<std::string>{"about: Version 0.0  Release 1  Build 5", "help"}));

    // A file without a version record: the system's number for why, then the window.
    face_.calls.clear();
    face_.programFile = folder_.Path() / "Kelvane";
    window_.About();
    ASSERT_EQ(face_.calls.size(), 2u);
    EXPECT_TRUE(face_.calls[0].starts_with("message: "));
    // The prefix "message: " is nine characters long, so substr(9) leaves the number; stoi throws
    // if none is there.
    EXPECT_GT(std::stoi(face_.calls[0].substr(9)), 0);
    EXPECT_EQ(face_.calls[1], "about: Version unknown");
}

TEST(WindowTextsTest, TitlesAndFailureTexts) {
    // The title is the name up to its first dot, with the first letter kept and the rest in lower
    // case: "KELVANE.EXE" gives "Kelvane", "kELVANE" gives "kelvane".
    const std::vector<std::pair<std::string, std::string>> titles = {
        {"Kelvane", "Kelvane"},
        {"KELVANE.EXE", "Kelvane"},
        {"Kelvane.1.bin", "Kelvane"},
        {"kELVANE", "kelvane"},
    };
    for (const auto& [file, title] : titles) {
        EXPECT_EQ(ApplicationTitleFor(file), title) << file;
    }
    // These texts gain a full stop unless they are empty or already end in a full stop or a
    // closing bracket, and CR LF becomes LF.
    const std::vector<std::pair<std::string, std::string>> failures = {
        {"Cannot open file a.pas", "Cannot open file a.pas."},
        {"List index out of bounds (-1)", "List index out of bounds (-1)"},
        {"Stream write error.", "Stream write error."},
        {"two\r\nlines", "two\nlines."},
        {"", ""},
    };
    for (const auto& [message, text] : failures) {
        EXPECT_EQ(FailureText(message), text) << message;
    }
    EXPECT_EQ(BlankLinesCaption(1), "Add the missing blank line and sort again");
    EXPECT_EQ(BlankLinesCaption(3), "Add the 3 missing blank lines and sort again");
    EXPECT_EQ(HelpLines().front(), "Kelvane, version 0.0.2 beta, January 1998");
}

} // namespace
} // namespace kelvane::ui::model::test
