/*
 * Applies a sort's progress to the main window. An added entry only sets a flag and a row; the
 * index pane catches up in ShowAddedEntries, which runs at most about once a frame from Yield, and
 * before a selection, count, message or the end of the busy state, so that these follow the
 * entries they belong to.
 */
#include "WindowReporter.h"

#include "Dialogs.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "fmKelvane.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>

namespace kelvane::ui {

void WindowReporter::BeginBusy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
    // An invalid timer lets the first Yield of the run through at once.
    sinceYield_.invalidate();
}

void WindowReporter::EndBusy() {
    ShowAddedEntries();
    // Qt stacks override cursors, so one is taken off only if BeginBusy put it there.
    if (busy_) {
        busy_ = false;
        QApplication::restoreOverrideCursor();
    }
}

void WindowReporter::ListReset(SortedListId list) {
    if (list == SortedListId::Index) {
        // Additions from before the reset must not be synced after it.
        entriesWaiting_ = false;
        window_.indexModel_->Reset();
    } else {
        window_.sortedModel_->Reset();
    }
}

void WindowReporter::EntryAdded(int topRow) {
    entriesWaiting_ = true;
    topRow_ = topRow;
}

void WindowReporter::Yield() {
    if (sinceYield_.isValid() && sinceYield_.elapsed() < kFrameMilliseconds) {
        return;
    }
    ShowAddedEntries();
    QCoreApplication::processEvents();
    // Started after the events ran, so their own time does not count towards the 16 ms.
    sinceYield_.start();
}

void WindowReporter::SelectSourceLine(int line) {
    ShowAddedEntries();
    window_.ListBox1->SelectRow(line);
}

void WindowReporter::SetUnitCountText(const std::string& text) {
    ShowAddedEntries();
    window_.SetLabel(window_.Label2, QString::fromStdString(text));
}

void WindowReporter::SetSortedCountText(const std::string& text) {
    ShowAddedEntries();
    window_.SetLabel(window_.Label3, QString::fromStdString(text));
}

void WindowReporter::ShowMessage(MessageKind kind, const std::string& text) {
    ShowAddedEntries();
    ShowOutcome(kind, text);
}

void WindowReporter::ShowEmptyUnitViewer() {
    window_.Memo1->show();
    window_.Memo1->clear();
}

void WindowReporter::ShowInstructionLabels() {
    window_.Label4->show();
    window_.Label6->show();
}

void WindowReporter::ShowAddedEntries() {
    if (!entriesWaiting_) {
        return;
    }
    entriesWaiting_ = false;
    window_.indexModel_->SyncAdded();
    window_.ListBox2->SetTopRow(topRow_);
}

} // namespace kelvane::ui
