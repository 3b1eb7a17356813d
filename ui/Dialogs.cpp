/*
 * Builds the program's message boxes and runs them modally through one place that a test can take
 * over. The Show functions choose icon and title, RunMessageBox builds the box, and
 * ModalSeam::Exec either calls the installed handler or enters the dialog's own loop. The handler
 * is a single shared static and stays in force until SetHandler replaces it.
 */
#include "Dialogs.h"

#include "LineText.h"
#include "SortReporter.h"
#include "WindowTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace kelvane::ui {
namespace {

// Empty until SetHandler fills it; an empty std::function tests false, which sends Exec to the
// real loop.
ModalSeam::Handler& InstalledHandler() {
    static ModalSeam::Handler handler;
    return handler;
}

// The engine's messages break lines with CR LF; a label wants LF alone.
QString MessageText(std::string_view bytes) {
    return DisplayText(WithPlainLineBreaks(bytes));
}

int RunMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    // Keeps a "<" in a path or message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // Without a parent the dialog centres itself on the screen once it knows its size.
    return ModalSeam::Exec(box);
}

} // namespace

int ModalSeam::Exec(QDialog& dialog) {
    if (const Handler& handler = InstalledHandler()) {
        return handler(dialog);
    }
    return dialog.exec();
}

void ModalSeam::SetHandler(Handler handler) {
    InstalledHandler() = std::move(handler);
}

QString ApplicationTitle() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QString::fromStdString(model::ApplicationTitleFor(name.toStdString()));
}

void ShowFailure(std::string_view text) {
    RunMessageBox(QMessageBox::Critical, ApplicationTitle(), MessageText(text));
}

void ShowOutcome(MessageKind kind, std::string_view text) {
    const bool information = kind == MessageKind::Information;
    RunMessageBox(information ? QMessageBox::Information : QMessageBox::Critical,
                  information ? QStringLiteral("Information") : QStringLiteral("Error"),
                  MessageText(text));
}

void ShowSimpleMessage(const QString& text) {
    RunMessageBox(QMessageBox::NoIcon, ApplicationTitle(), text);
}

} // namespace kelvane::ui
