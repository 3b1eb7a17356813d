// The window model's browsing, without a face to draw it: what a click on an index entry
// selects in the source and sorted lists, and where it asks them to scroll.
#include "MainWindowModel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane::ui::model {
namespace {

using test::CrLfText;
using test::TempFolder;
using test::WriteBytes;

// A face that draws nothing and keeps the messages it was asked to show.
class QuietFace : public WindowFace {
public:
    void Show(Parts) override {}
    std::optional<std::string> ChooseUnit() override { return std::nullopt; }
    std::filesystem::path ProgramFile() override { return {}; }
    void ShowHelp() override {}
    void ShowAbout(const AboutText&) override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void LetEventsRun() override {}
    void ShowOutcome(MessageKind, const std::string& text) override { messages.push_back(text); }
    void ShowFailure(const std::string& text) override { messages.push_back(text); }
    void ShowSimpleMessage(const std::string& text) override { messages.push_back(text); }
    void CloseWindow() override {}

    std::vector<std::string> messages;
};

// Three code units, which the Sort puts in the order Area, TCircle.Create, TSquare.Draw.
const std::vector<std::string> kShapes = {
    "unit Shapes;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "procedure TSquare.Draw;",
    "begin",
    "end;",
    "",
    "function Area(R: Integer): Integer;",
    "begin",
    "end;",
    "",
    "{ Makes a circle }",
    "constructor TCircle.Create;",
    "begin",
    "end;",
    "",
    "end.",
};

// Each entry, clicked in turn: its first line selected in the source list and its first
// sorted line in the sorted list, each asked to stand three rows below the top. Every click
// after the first finds the sorted list with another row selected.
TEST(WindowModelBrowsing, AnEntryShowsItsFirstLineThreeRowsDownInBothLists) {
    TempFolder folder;
    const std::string unit = folder / "Shapes.pas";
    WriteBytes(unit, CrLfText(kShapes));
    QuietFace face;
    MainWindowModel window(face);
    window.FormShow();
    window.OpenUnit(unit);
    window.Sort();
    ASSERT_EQ(window.Lines(ListId::Index).Count(), 3) << testing::PrintToString(face.messages);

    const struct {
        int entry;
        int sourceLine;
        int sortedLine;
    } clicks[] = {{1, 14, 10}, {2, 6, 15}, {0, 10, 6}, {1, 14, 10}};
    for (const auto& click : clicks) {
        window.UserSelected(ListId::Index, click.entry);
        const ListBrowsing& source = window.Browsing(ListId::Source);
        const ListBrowsing& sorted = window.Browsing(ListId::Sorted);
        EXPECT_EQ(source.Selected, click.sourceLine) << "entry " << click.entry;
        EXPECT_EQ(source.Top, click.sourceLine - 3) << "entry " << click.entry;
        EXPECT_EQ(sorted.Selected, click.sortedLine) << "entry " << click.entry;
        EXPECT_EQ(sorted.Top, click.sortedLine - 3) << "entry " << click.entry;
    }
}

} // namespace
} // namespace kelvane::ui::model
