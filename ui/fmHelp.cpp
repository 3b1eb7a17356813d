#include "fmHelp.h"

#include "FormFont.h"
#include "WindowTexts.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kelvane::ui {

const QStringList& TfrmHelp::HelpLines() {
    static const QStringList kLines = [] {
        QStringList lines;
        for (const std::string& line : model::HelpLines()) {
            lines.append(QString::fromStdString(line));
        }
        return lines;
    }();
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
