// The main window's commands, handed to the window model, and the model's requests of the
// window: its dialogs, its cursor and its event loop.
#include "Dialogs.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "fmAbout.h"
#include "fmHelp.h"
#include "fmKelvane.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>

namespace kelvane::ui {
namespace {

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

void TfrmKelvane::Open1Click() {
    model_.Open();
}

void TfrmKelvane::Close1Click() {
    model_.Close();
}

void TfrmKelvane::Sort1Click() {
    model_.Sort();
}

void TfrmKelvane::SafeSort1Click() {
    model_.SafeSort();
}

void TfrmKelvane::AddBlankLines1Click() {
    model_.AddBlankLines();
}

void TfrmKelvane::Exit1Click() {
    model_.Exit();
}

void TfrmKelvane::Contents1Click() {
    model_.Contents();
}

void TfrmKelvane::About1Click() {
    model_.About();
}

void TfrmKelvane::ListBox1Click() {
    model_.UserSelected(model::ListId::Source, ListBox1->SelectedRow());
}

void TfrmKelvane::ListBox2Click() {
    model_.UserSelected(model::ListId::Index, ListBox2->SelectedRow());
}

void TfrmKelvane::ListBox3Click() {
    model_.UserSelected(model::ListId::Sorted, ListBox3->SelectedRow());
}

void TfrmKelvane::FindingsChosen(int finding) {
    model_.ChooseFinding(finding);
}

std::optional<std::string> TfrmKelvane::ChooseUnit() {
    const int answer = ModalSeam::Exec(*OpenDialog1);
    CloseCompletionPopups(*OpenDialog1);
    activateWindow();
    if (answer != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    const QString path = QFileInfo(chosen.first()).absoluteFilePath();
    OpenDialog1->selectFile(path);
    // The engine takes file names in UTF-8 everywhere; QFile::encodeName would give the
    // ANSI code page on Windows (on Linux both are UTF-8).
    return path.toStdString();
}

std::filesystem::path TfrmKelvane::ProgramFile() {
    return TfrmAbout::ProgramFile();
}

void TfrmKelvane::ShowHelp() {
    TfrmHelp frmHelp(this);
    ModalSeam::Exec(frmHelp);
}

void TfrmKelvane::ShowAbout(const model::AboutText& about) {
    TfrmAbout frmAbout(this, about);
    ModalSeam::Exec(frmAbout);
}

void TfrmKelvane::BeginBusy() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void TfrmKelvane::EndBusy() {
    if (busy_) {
        busy_ = false;
        QApplication::restoreOverrideCursor();
    }
}

void TfrmKelvane::LetEventsRun() {
    QCoreApplication::processEvents();
}

void TfrmKelvane::ShowOutcome(MessageKind kind, const std::string& text) {
    ui::ShowOutcome(kind, text);
}

void TfrmKelvane::ShowFailure(const std::string& text) {
    ui::ShowFailure(text);
}

void TfrmKelvane::ShowSimpleMessage(const std::string& text) {
    ui::ShowSimpleMessage(QString::fromStdString(text));
}

void TfrmKelvane::CloseWindow() {
    close();
}

} // namespace kelvane::ui
