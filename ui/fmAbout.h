#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvane::ui {

/// Help, About: the program's title and its version, read from the program file itself
/// each time the window is made.
class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* owner);

    /// The program file whose version record the window reads; empty means the running
    /// program's own file.
    static void SetProgramFile(const QString& path);

    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void BitBtn1Click();

private:
    void FormCreate();
    bool GetBuildInfo(std::uint16_t& major, std::uint16_t& minor, std::uint16_t& release,
                      std::uint16_t& build);
};

/// The OK button's picture: an enabled and a disabled tick, 16 x 16 each, side by side.
QPixmap TickPicture();

} // namespace kelvane::ui
