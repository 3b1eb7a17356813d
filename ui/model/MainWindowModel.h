#pragma once

#include "FindingsReport.h"
#include "LineList.h"
#include "ScanState.h"
#include "WindowFace.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {
class IndexReorder;
}

namespace kelvane::ui::model {

/// The main window's labels, in the order of their names: Label1 to Label6.
enum class Label { SourceCount, IndexCount, SortedCount, IndexHelp, SourceHelp, SortedHelp };

struct LabelState {
    std::string Text;
    bool Visible = true;
};

enum class ListId { Source, Index, Sorted };

/// The part that shows a list's lines, and the part that shows its selection.
constexpr Part LinesPart(ListId list) {
    constexpr Part kParts[] = {Part::SourceLines, Part::IndexLines, Part::SortedLines};
    return kParts[static_cast<std::size_t>(list)];
}
constexpr Part SelectionPart(ListId list) {
    constexpr Part kParts[] = {Part::SourceSelection, Part::IndexSelection, Part::SortedSelection};
    return kParts[static_cast<std::size_t>(list)];
}

/// A list as browsing leaves it: the selected row (-1 for none), the row the program last
/// asked to stand at the top (nothing when it only asked for the selection to be in view),
/// and the list's hint.
struct ListBrowsing {
    int Selected = -1;
    std::optional<int> Top;
    std::string Hint;
};

enum class FileMenuDefault { Open, Sort };

/// The File menu's state; the Help menu never changes.
struct MenuState {
    bool CloseEnabled = false;
    bool SortEnabled = false;
    FileMenuDefault Default = FileMenuDefault::Open;
};

/// The main window without a toolkit: the three lists it owns, what it shows of them, and
/// what each command does. A face shows the state after each change and turns clicks and
/// keys into the commands below. Every command shows its own failure and returns.
class MainWindowModel {
public:
    explicit MainWindowModel(WindowFace& face);
    ~MainWindowModel();
    MainWindowModel(const MainWindowModel&) = delete;
    MainWindowModel& operator=(const MainWindowModel&) = delete;

    // The commands.

    /// The window is first shown.
    void FormShow();
    /// File, Open: the open dialog, then the chosen unit is loaded.
    void Open();
    /// Loads path as the open dialog would have given it.
    void OpenUnit(const std::string& path);
    void Close();
    void Sort();
    /// The choice after warnings: the Sort again in the order that keeps the compiled code.
    void SafeSort();
    /// The choice after a refusal that blank lines would mend: they are added to the source
    /// list, which then shows the mended text, and the Sort runs again.
    void AddBlankLines();
    void Exit();
    void Contents();
    void About();
    /// The user changed a list's selection, with the mouse or the keyboard.
    void UserSelected(ListId list, int row);
    /// A finding chosen in the findings pane: its line is selected in the source list and,
    /// where it lands, in the sorted list.
    void ChooseFinding(int row);
    /// The window's close box, or Exit: true when it may close now. During a Sort the
    /// window closes once the Sort is done.
    bool MayClose();

    // What the window shows.

    const std::string& Caption() const { return caption_; }
    const MenuState& Menu() const { return menu_; }
    const LabelState& LabelOf(Label label) const {
        return labels_[static_cast<std::size_t>(label)];
    }
    const LineList& Lines(ListId list) const;
    const ListBrowsing& Browsing(ListId list) const;
    /// The unit viewer: hidden until a failed check, then the lines of a code unit.
    bool UnitViewerVisible() const { return unitViewerVisible_; }
    const LineList& UnitViewer() const { return unitViewer_; }
    /// The last Sort's findings; an empty summary hides the pane.
    const FindingsReport& Findings() const { return findings_; }
    /// True while a Sort runs: Open, Close and the Sorts chosen meanwhile are ignored.
    bool SortRunning() const { return sortRunning_; }
    const std::string& SourceFileName() const { return sourceFileName_; }
    const ScanState& State() const { return scanState_; }

private:
    class Reporter;
    friend class Reporter;

    /// Runs a command: its failure is shown and ends it, and the parts it changed are
    /// shown whether it ended or failed.
    void Run(const std::function<void()>& command);
    void Changed(Parts parts) { changed_ |= parts; }
    /// Shows the parts changed so far.
    void ShowChanges();
    void SetLabel(Label label, std::string text);
    void SetLabelVisible(Label label, bool visible);
    void ResetLabels();
    void SetMenu(MenuState menu);
    void Select(ListId list, int row, std::optional<int> top);
    void ClearList(ListId list);
    void RunSort(IndexReorder* reorder);
    void ShowFindings(bool written);
    void HideFindings();
    void BrowseIndexEntry(int row);
    ListBrowsing& BrowsingOf(ListId list);
    LineList& ListOf(ListId list);

    WindowFace& face_;
    LineList source_;
    LineList index_;
    LineList sorted_;
    LineList unitViewer_;
    ScanState scanState_;
    std::string sourceFileName_;
    std::string caption_ = "Kelvane";
    MenuState menu_;
    std::array<LabelState, 6> labels_;
    std::array<ListBrowsing, 3> browsing_;
    bool unitViewerVisible_ = false;
    FindingsReport findings_;
    /// Source lines that blank lines were added above before the Sort that follows.
    std::vector<int> blankLinesAdded_;
    Parts changed_;
    bool sortRunning_ = false;
    bool closeAfterSort_ = false;
};

} // namespace kelvane::ui::model
