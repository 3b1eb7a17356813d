// The main window's commands: Open, Close, Exit, the Help menu, and browsing the lists.
#include "MainWindowModel.h"

#include "IndexEntry.h"
#include "WindowTexts.h"

#include <exception>
#include <utility>

namespace kelvane::ui::model {
namespace {

// The enum's order is also the order of browsing_ and of the array in ListOf, so the three must
// change together.
constexpr std::size_t Slot(ListId list) {
    return static_cast<std::size_t>(list);
}

} // namespace

MainWindowModel::MainWindowModel(WindowFace& face) : face_(face) {
    labels_[static_cast<std::size_t>(Label::IndexHelp)].Text = kIndexHelp;
    labels_[static_cast<std::size_t>(Label::SourceHelp)].Text = kLineNumberHelp;
    labels_[static_cast<std::size_t>(Label::SortedHelp)].Text = kLineNumberHelp;
}

MainWindowModel::~MainWindowModel() = default;

// Changed parts are shown before the failure message, so the window already matches the model
// while the user reads it. The last ShowChanges then has work only if something changed in the
// meantime.
void MainWindowModel::Run(const std::function<void()>& command) {
    // A failure ends the command where it happened and keeps what it had changed; it must
    // never travel on into the face's event loop.
    try {
        command();
    } catch (const std::exception& error) {
        ShowChanges();
        face_.ShowFailure(FailureText(error.what()));
    } catch (...) {
        ShowChanges();
        face_.ShowFailure(FailureText("Unknown error"));
    }
    ShowChanges();
}

void MainWindowModel::ShowChanges() {
    if (changed_.Empty()) {
        return;
    }
    // The set is copied and emptied before the face is called, so a change recorded while Show
    // runs is kept for the next call instead of being wiped afterwards.
    const Parts parts = changed_;
    changed_ = Parts();
    face_.Show(parts);
}

const LineList& MainWindowModel::Lines(ListId list) const {
    // The cast only lets this share ListOf's lookup; nothing is modified, and the caller gets a
    // const reference.
    return const_cast<MainWindowModel&>(*this).ListOf(list);
}

LineList& MainWindowModel::ListOf(ListId list) {
    LineList* const lists[] = {&source_, &index_, &sorted_};
    return *lists[Slot(list)];
}

const ListBrowsing& MainWindowModel::Browsing(ListId list) const {
    return browsing_[Slot(list)];
}

ListBrowsing& MainWindowModel::BrowsingOf(ListId list) {
    return browsing_[Slot(list)];
}

void MainWindowModel::SetLabel(Label label, std::string text) {
    labels_[static_cast<std::size_t>(label)].Text = std::move(text);
    Changed(Part::Labels);
}

void MainWindowModel::SetLabelVisible(Label label, bool visible) {
    labels_[static_cast<std::size_t>(label)].Visible = visible;
    Changed(Part::Labels);
}

// The count labels are emptied while the help labels are only hidden, because the help texts are
// set once in the constructor and must survive.
void MainWindowModel::ResetLabels() {
    SetLabel(Label::SourceCount, "");
    SetLabel(Label::IndexCount, "");
    SetLabel(Label::SortedCount, "");
    SetLabelVisible(Label::IndexHelp, false);
    SetLabelVisible(Label::SourceHelp, false);
    SetLabelVisible(Label::SortedHelp, false);
}

void MainWindowModel::SetMenu(MenuState menu) {
    menu_ = menu;
    Changed(Part::Menu);
}

// A row outside the list becomes -1, so callers may pass a computed row unchecked. It is checked
// against the list's present lines, so the lines must be filled first. The top row is stored as
// given, even when negative.
void MainWindowModel::Select(ListId list, int row, std::optional<int> top) {
    ListBrowsing& browsing = BrowsingOf(list);
    browsing.Selected = row >= 0 && row < Lines(list).Count() ? row : -1;
    browsing.Top = top;
    Changed(SelectionPart(list));
}

// Forgets the selection and top row along with the lines, since they would point at rows that are
// gone. The hint stays.
void MainWindowModel::ClearList(ListId list) {
    ListOf(list).Clear();
    BrowsingOf(list).Selected = -1;
    BrowsingOf(list).Top.reset();
    Changed(LinesPart(list));
}

void MainWindowModel::FormShow() {
    Run([this] {
        ResetLabels();
        scanState_.FirstUnitStart = 0;
    });
}

void MainWindowModel::Open() {
    if (sortRunning_) {
        return;
    }
    std::optional<std::string> chosen;
    // The dialog has a Run of its own, so a failure there is shown and leaves chosen empty, just
    // as a cancelled dialog does. OpenUnit then starts a separate Run.
    Run([this, &chosen] { chosen = face_.ChooseUnit(); });
    if (chosen) {
        OpenUnit(*chosen);
    }
}

void MainWindowModel::OpenUnit(const std::string& path) {
    if (sortRunning_) {
        return;
    }
    Run([this, &path] {
        ClearList(ListId::Source);
        ClearList(ListId::Index);
        ClearList(ListId::Sorted);
        ResetLabels();
        HideFindings();
        // The name, caption and menu are set only after the load returns. If it throws, they keep
        // their earlier values while the lists stay cleared.
        source_.LoadFromFile(path);
        Changed(Part::SourceLines);
        sourceFileName_ = path;
        SetLabel(Label::SourceCount, kSourceCountPrefix + std::to_string(source_.Count()));
        caption_ = "Kelvane - " + path;
        Changed(Part::Caption);
        ResetScanState(scanState_);
        SetLabelVisible(Label::SourceHelp, true);
        SetMenu({true, true, FileMenuDefault::Sort});
    });
}

void MainWindowModel::Close() {
    if (sortRunning_) {
        return;
    }
    Run([this] {
        ClearList(ListId::Source);
        ClearList(ListId::Index);
        index_.SetSorted(false);
        ClearList(ListId::Sorted);
        ResetLabels();
        HideFindings();
        SetMenu({false, false, FileMenuDefault::Open});
    });
}

void MainWindowModel::Exit() {
    face_.CloseWindow();
}

bool MainWindowModel::MayClose() {
    // The lists the Sort is reading live here: the window closes once the Sort is done.
    if (sortRunning_) {
        // Remembers the refused request, so that the window can be closed once the Sort is over.
        closeAfterSort_ = true;
        return false;
    }
    return true;
}

void MainWindowModel::Contents() {
    Run([this] { face_.ShowHelp(); });
}

void MainWindowModel::About() {
    Run([this] {
        const AboutText about = ReadAbout(face_.ProgramFile());
        // Without a version record the system's number for why comes first, alone.
        if (about.Error) {
            face_.ShowSimpleMessage(std::to_string(*about.Error));
        }
        face_.ShowAbout(about);
    });
}

// The list itself already shows the user's choice, so no selection part is marked as changed.
// Dropping Top keeps an old scroll request from being applied to the new row.
void MainWindowModel::UserSelected(ListId list, int row) {
    Run([this, list, row] {
        BrowsingOf(list).Selected = row;
        BrowsingOf(list).Top.reset();
        if (list == ListId::Index) {
            BrowseIndexEntry(row);
            return;
        }
        // The hint is the line's position, as the index entries number lines.
        BrowsingOf(list).Hint = std::to_string(row);
        Changed(Part::Hints);
    });
}

// Field 4 of an entry is used as the unit's first source line, field 5 as its last and field 6 as
// its row in the sorted list. A first line of 40 selects source row 40 with row 37 at the top,
// leaving three rows of context.
void MainWindowModel::BrowseIndexEntry(int row) {
    const auto field = [this, row](int n) { return IndexEntry::NumberField(index_.View(row), n); };
    const int first = field(4);
    Select(ListId::Source, first, first - 3);
    // Selected has to be read back after Select, which may have turned the row into -1. The top
    // row set next still reaches the face, because Run shows changes only when the command ends.
    Select(ListId::Sorted, field(6), std::nullopt);
    // A line outside the sorted list selects nothing, and the list then scrolls to its top.
    BrowsingOf(ListId::Sorted).Top = BrowsingOf(ListId::Sorted).Selected - 3;
    if (!unitViewerVisible_) {
        return;
    }
    // Cleared before the fields are read again, so the previous unit's lines are gone even if a
    // later step throws.
    unitViewer_.Clear();
    Changed(Part::UnitViewer);
    const int from = field(4);
    const int to = field(5);
    // The last line is included; a last line before the first leaves the viewer empty.
    for (int line = from; line <= to; ++line) {
        unitViewer_.Add(source_.View(line));
    }
}

// A row outside the report is ignored, so a choice that no longer matches the current findings
// does nothing.
void MainWindowModel::ChooseFinding(int row) {
    if (row < 0 || row >= static_cast<int>(findings_.Rows.size())) {
        return;
    }
    Run([this, row] {
        const FindingRow& chosen = findings_.Rows[static_cast<std::size_t>(row)];
        Select(ListId::Source, chosen.Line, chosen.Line - 3);
        // A line with no place in the sorted file leaves nothing selected there.
        Select(ListId::Sorted, chosen.SortedLine,
               chosen.SortedLine >= 0 ? std::optional<int>(chosen.SortedLine - 3) : std::nullopt);
    });
}

} // namespace kelvane::ui::model
