#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kelvane::ui {

/// Help, Contents: the user instructions as fixed text.
class TfrmHelp : public QDialog {
    Q_OBJECT

public:
    explicit TfrmHelp(QWidget* owner);

    /// The instructions, one entry per line of the text box.
    static const QStringList& HelpLines();

    QPlainTextEdit* Memo1;
    QPushButton* Button1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void Button1Click();
};

} // namespace kelvane::ui
