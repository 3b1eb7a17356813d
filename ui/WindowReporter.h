#pragma once

#include "SortReporter.h"

#include <QElapsedTimer>

namespace kelvane::ui {

class TfrmKelvane;

/// Carries a Sort's effects to the main window. Entries arriving in the index list are
/// shown, and the window repaints, about once per screen frame: letting events run after
/// every one of 100k entries would cost more than the Sort itself.
class WindowReporter : public SortReporter {
public:
    explicit WindowReporter(TfrmKelvane& window) : window_(window) {}

    void BeginBusy() override;
    void EndBusy() override;
    void ListReset(SortedListId list) override;
    void EntryAdded(int topRow) override;
    void Yield() override;
    void SelectSourceLine(int line) override;
    void SetUnitCountText(const std::string& text) override;
    void SetSortedCountText(const std::string& text) override;
    void ShowMessage(MessageKind kind, const std::string& text) override;
    void ShowEmptyUnitViewer() override;
    void ShowInstructionLabels() override;

    /// The least time between two yields that let events run, in milliseconds.
    static constexpr int kFrameMilliseconds = 16;

private:
    /// Brings the index pane up to date with the entries added since it was last told.
    void ShowAddedEntries();

    TfrmKelvane& window_;
    QElapsedTimer sinceYield_;
    bool busy_ = false;
    bool entriesWaiting_ = false;
    int topRow_ = 0;
};

} // namespace kelvane::ui
