#pragma once

#include "WindowTexts.h"

#include <QDialog>

#include <filesystem>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvane::ui {

/// Help, About: the program's title and its version, as the window model read them from
/// the program file when the window was asked for.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    TfrmAbout(QWidget* owner, const model::AboutText& about);

    /// The program file whose version record the window shows; SetProgramFile's, or the
    /// running program's own file.
    static std::filesystem::path ProgramFile();
    /// An empty path means the running program's own file again.
    static void SetProgramFile(const QString& path);

    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void BitBtn1Click();
};

/// The OK button's picture: an enabled and a disabled tick, 16 x 16 each, side by side.
QPixmap TickPicture();

} // namespace kelvane::ui
