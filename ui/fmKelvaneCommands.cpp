// The main window's commands and click handlers.
#include "Dialogs.h"
#include "EngineError.h"
#include "IndexEntry.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "LineText.h"
#include "SafeOrder.h"
#include "SortCommand.h"
#include "WindowReporter.h"
#include "fmAbout.h"
#include "fmHelp.h"
#include "fmKelvane.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include <exception>

namespace kelvane::ui {
namespace {

int IndexField(const LineList& index, int row, int field) {
    return IndexEntry::NumberField(index.View(row), field);
}

// Qt's own file dialog leaves its file name completion popup open when Enter accepts the
// dialog while the popup shows, and the popup then keeps the keyboard from the main window.
void CloseCompletionPopups(const QDialog& dialog) {
    for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        if (QAbstractItemView* popup = completer->popup(); popup->isVisible()) {
            popup->hide();
        }
    }
}

} // namespace

void TfrmKelvane::RunCommand(const std::function<void()>& command) {
    // A failure ends the command where it happened and keeps what it had changed; it must
    // never travel on into the event loop.
    try {
        command();
    } catch (const std::exception& error) {
        ShowFailure(error.what());
    } catch (...) {
        ShowFailure("Unknown error");
    }
}

void TfrmKelvane::ClearList(LineList& list, LineListModel& model) {
    list.Clear();
    model.Reset();
}

void TfrmKelvane::Open1Click() {
    if (sortRunning_) {
        return;
    }
    RunCommand([this] {
        const int answer = ModalSeam::Exec(*OpenDialog1);
        CloseCompletionPopups(*OpenDialog1);
        activateWindow();
        if (answer != QDialog::Accepted) {
            return;
        }
        const QStringList chosen = OpenDialog1->selectedFiles();
        if (chosen.isEmpty()) {
            return;
        }
        const QString path = QFileInfo(chosen.first()).absoluteFilePath();
        OpenDialog1->selectFile(path);
        ClearList(source_, *sourceModel_);
        ClearList(index_, *indexModel_);
        ClearList(sorted_, *sortedModel_);
        ResetLabels();
        HideFindings();
        // The engine takes file names in UTF-8 everywhere; QFile::encodeName would give the
        // ANSI code page on Windows (on Linux both are UTF-8).
        const std::string fileName = path.toStdString();
        source_.LoadFromFile(fileName);
        sourceModel_->Reset();
        SourceFileName = fileName;
        SetLabel(Label1, QStringLiteral("Pre-sorted line count - %1").arg(source_.Count()));
        setWindowTitle(QStringLiteral("Kelvane - ") + path);
        ResetScanState(scanState_);
        Label5->show();
        Close1->setEnabled(true);
        Sort1->setEnabled(true);
        File1->setDefaultAction(Sort1);
    });
}

void TfrmKelvane::Close1Click() {
    if (sortRunning_) {
        return;
    }
    RunCommand([this] {
        ClearList(source_, *sourceModel_);
        index_.Clear();
        index_.SetSorted(false);
        indexModel_->Reset();
        ClearList(sorted_, *sortedModel_);
        ResetLabels();
        HideFindings();
        Close1->setEnabled(false);
        Sort1->setEnabled(false);
        File1->setDefaultAction(Open1);
    });
}

void TfrmKelvane::Sort1Click() {
    RunSort(nullptr);
}

void TfrmKelvane::SafeSort1Click() {
    diagnostics::UnitFacts facts;
    diagnostics::SafeIndexOrder order(
        [&facts](const LineList& source) -> const diagnostics::UnitFacts& {
            facts = diagnostics::ReadOrderFacts(source);
            return facts;
        });
    RunSort(&order);
}

void TfrmKelvane::RunSort(IndexReorder* reorder) {
    if (sortRunning_) {
        return;
    }
    sortRunning_ = true;
    HideFindings();
    bool written = false;
    bool textToTell = false; // written, refused by a check, or stopped by the text's layout
    RunCommand([this, reorder, &written, &textToTell] {
        WindowReporter reporter(*this);
        SortJob job{source_, index_, sorted_, scanState_, SourceFileName, reporter};
        job.Reorder = reorder;
        try {
            written = SortCommand(job) == SortOutcome::Written;
            textToTell = true;
        } catch (const EngineError& error) {
            textToTell = error.FromTheText();
            throw;
        }
    });
    sortRunning_ = false;
    if (closeAfterSort_) {
        closeAfterSort_ = false;
        close();
        return;
    }
    // After the outcome's own message box: what the sort would break, or why it did not
    // write, comes without another one. A failed write is no fault of the text.
    if (textToTell) {
        ShowFindings(written);
    }
    blankLinesAdded_.clear();
}

void TfrmKelvane::Exit1Click() {
    close();
}

void TfrmKelvane::Contents1Click() {
    RunCommand([this] {
        TfrmHelp frmHelp(this);
        ModalSeam::Exec(frmHelp);
    });
}

void TfrmKelvane::About1Click() {
    RunCommand([this] {
        TfrmAbout frmAbout(this);
        ModalSeam::Exec(frmAbout);
    });
}

void TfrmKelvane::ListBox1Click() {
    ShowLineNumberHint(ListBox1);
}

void TfrmKelvane::ListBox3Click() {
    ShowLineNumberHint(ListBox3);
}

void TfrmKelvane::ShowLineNumberHint(LineListView* sender) {
    sender->setToolTip(QString::number(sender->SelectedRow()));
}

void TfrmKelvane::ListBox2Click() {
    RunCommand([this] {
        const int row = ListBox2->SelectedRow();
        const int first = IndexField(index_, row, 4);
        ListBox1->SelectRow(first);
        ListBox1->SetTopRow(first - 3);
        ListBox3->SelectRow(IndexField(index_, row, 6));
        ListBox3->SetTopRow(ListBox3->SelectedRow() - 3);
        if (Memo1->isHidden()) {
            return;
        }
        Memo1->clear();
        const int from = IndexField(index_, row, 4);
        const int to = IndexField(index_, row, 5);
        QStringList lines;
        for (int line = from; line <= to; ++line) {
            lines.append(DisplayText(source_.View(line)));
        }
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    });
}

} // namespace kelvane::ui
