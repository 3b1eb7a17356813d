#pragma once

#include "ApplicationSetup.h"
#include "Dialogs.h"
#include "LineListView.h"
#include "fmKelvane.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvane::ui::test {

/// What a modal dialog looked like when the program ran it.
struct ShownDialog {
    QString type; // the dialog's class name
    QString title;
    QString text; // a message box's text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // An open dialog's settings as it was shown.
    QStringList nameFilters;
    QString directory;
    QStringList offered;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
};

/// Stands in for the user at every modal dialog: records it, and answers at once. Open
/// dialogs take the next queued path (an empty one cancels); message boxes get OK.
class DialogRecorder {
public:
    DialogRecorder() {
        ModalSeam::SetHandler([this](QDialog& dialog) { return Answer(dialog); });
    }
    ~DialogRecorder() { ModalSeam::SetHandler({}); }
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    QStringList openAnswers;
    /// Runs while a dialog is up, before it is answered.
    std::function<void(QDialog&)> whileShown;
    QList<ShownDialog> shown;

    QList<ShownDialog> MessageBoxes() const {
        QList<ShownDialog> boxes;
        for (const ShownDialog& dialog : shown) {
            if (dialog.type == QLatin1String("QMessageBox")) {
                boxes.append(dialog);
            }
        }
        return boxes;
    }

private:
    int Answer(QDialog& dialog) {
        ShownDialog record;
        record.type = QString::fromLatin1(dialog.metaObject()->className());
        record.title = dialog.windowTitle();
        if (const auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            record.text = box->text();
            record.icon = box->icon();
            for (QAbstractButton* button : box->buttons()) {
                record.buttons.append(button->text());
            }
        }
        auto* open = qobject_cast<QFileDialog*>(&dialog);
        if (open != nullptr) {
            record.nameFilters = open->nameFilters();
            record.directory = open->directory().absolutePath();
            record.offered = open->selectedFiles();
            record.fileMode = open->fileMode();
        }
        shown.append(record);
        if (whileShown) {
            whileShown(dialog);
        }
        if (open != nullptr) {
            const QString answer = openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
            if (answer.isEmpty()) {
                return QDialog::Rejected;
            }
            open->selectFile(answer);
            return QDialog::Accepted;
        }
        return qobject_cast<QMessageBox*>(&dialog) != nullptr ? int(QMessageBox::Ok)
                                                              : int(QDialog::Accepted);
    }
};

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The lines of a fixture shared with the engine's tests.
inline QStringList QLines(const std::vector<std::string>& lines) {
    QStringList converted;
    for (const std::string& line : lines) {
        converted.append(QString::fromStdString(line));
    }
    return converted;
}

/// Lines joined by CR LF, each one ended.
inline QByteArray CrLfLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8() + "\r\n";
    }
    return bytes;
}

/// A shown main window with its modal dialogs recorded, and a folder for the files a test
/// makes; started in a test's init() and stopped in its cleanup(), the window first.
struct WindowUnderTest {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<DialogRecorder> dialogs;
    std::unique_ptr<TfrmKelvane> window;

    /// False when the folder cannot be made or the window is not shown.
    bool Start() {
        folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid()) {
            return false;
        }
        SetUpApplication();
        dialogs = std::make_unique<DialogRecorder>();
        window = std::make_unique<TfrmKelvane>();
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    void Stop() {
        window.reset();
        dialogs.reset();
        folder.reset();
    }
};

/// Clicks a row of a list, scrolled into view first, as the user would.
inline void ClickRow(LineListView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

} // namespace kelvane::ui::test
