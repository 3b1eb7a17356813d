#include "fmHelp.h"

#include "FormFont.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kelvane::ui {

const QStringList& TfrmHelp::HelpLines() {
    // Spaces at either end of a line are part of the text.
    static const QStringList kLines = {
        QStringLiteral("Kelvane, version 0.0.2 beta, January 1998"),
        QString(),
        QStringLiteral(
            "Rather than try and figure out the Microsoft Help Authoring tool that came with "),
        QStringLiteral("Delphi 3, here is what you need to know."),
        QString(),
        QStringLiteral("1. Kelvane will sort all code units in the implementation section by "),
        QStringLiteral("    - the object it belongs to"),
        QStringLiteral(
            "    - the type of unit (either procedure, function, constructor or destructor,"),
        QStringLiteral("      initialization or finalization, class)"),
        QStringLiteral("    - the unit name"),
        QString(),
        QStringLiteral(
            "    The finalization and initialization will be written first, followed by any"),
        QStringLiteral(
            "    functions or procedures not identified with a particular object and then "),
        QStringLiteral("    each object's functions and procedures."),
        QString(),
        QStringLiteral("2. Kelvane will only work correctly if "),
        QStringLiteral(
            "    - The first keyword of a code unit - procedure, function, class, initialization,"),
        QStringLiteral("      finalization - starts in column one."),
        QStringLiteral("    - there is one blank line between units."),
        QStringLiteral(
            "      (NOTE: blank lines in comment blocks at the end of a unit or preceding a"),
        QStringLiteral("                   unit do not count)"),
        QStringLiteral(
            "    - the 'end.' statement is on a line by itself, with one blank line before it."),
        QStringLiteral("    - imbedded procedures and functions are indented by one space."),
        QString(),
        QStringLiteral("3. The original source file is in the top listbox after you open it."),
        QStringLiteral(
            "     After you sort, the sorted list of units is in the second listbox and"),
        QStringLiteral("     the sorted source file is in the third listbox."),
        QString(),
        QStringLiteral("4. The format of the middle listbox is:"),
        QStringLiteral(
            "    object name, unit type, unit name, start line number, end line number,"),
        QStringLiteral("    start line number in the sorted file"),
        QString(),
        QStringLiteral(
            "5. By clicking on a unit in the middle listbox you can see that unit in both"),
        QStringLiteral("    the unsorted and sorted files. "),
        QString(),
        QStringLiteral(
            "6. After sorting, the sorted file is written out with the same name as the"),
        QStringLiteral(
            "    input file, with ' - sorted' appended. Please review the sorted file for"),
        QStringLiteral("    errors, because coding styles are legion and the method I chose to "),
        QStringLiteral("    determine the end of a code unit may not be valid in all cases."),
        QString(),
        QStringLiteral("7. If the number of lines, or bytes, in the sorted and unsorted files (as"),
        QStringLiteral(
            "    they appear in the listboxes) do not match, then the sorted file is not "),
        QStringLiteral("    written."),
        QString(),
        QStringLiteral("8. CHECK THE OUTPUT, this is still very much beta."),
        QString(),
        QStringLiteral(
            "I am not responsible for things I did not code for! I welcome any comments"),
        QStringLiteral("and suggestions for improvements."),
        QString(),
        QStringLiteral("The Kelvane developers"),
        QStringLiteral("More help: the README and kelvane-sort --help"),
    };
    return kLines;
}

TfrmHelp::TfrmHelp(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Kelvane Help"));
    setFont(FormFont());
    SetOuterSize(*this, 445, 453);
    move(45, 0);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    const FormScale scale(font());
    Memo1->setGeometry(scale.Rect(16, 16, 401, 361));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A memo takes no tabs: Tab moves on to the button.
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(HelpLines().join(QLatin1Char('\n')));

    Button1 = new QPushButton(QStringLiteral("&Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(scale.Rect(204, 392, 75, 25));
    // Not the window's default button: Enter in the text box stays there. With the focus,
    // Enter presses it, as Space does.
    Button1->setAutoDefault(true);
    Button1->setDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TfrmHelp::Button1Click);

    setTabOrder(Memo1, Button1);
    Memo1->setFocus();
}

void TfrmHelp::Button1Click() {
    close();
}

void TfrmHelp::keyPressEvent(QKeyEvent* event) {
    // The window has no cancel button, so Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kelvane::ui
