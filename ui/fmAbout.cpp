#include "fmAbout.h"

#include "Dialogs.h"
#include "FormFont.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace kelvane::ui {
namespace {

QString& ProgramFileOverride() {
    static QString path;
    return path;
}

void DrawTick(QPainter& painter, QPointF offset, const QColor& colour, qreal width) {
    static const QPointF kStroke[] = {{3.5, 8.5}, {6.5, 11.5}, {12.5, 4.5}};
    QPen pen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    QPointF points[3];
    for (int i = 0; i < 3; ++i) {
        points[i] = kStroke[i] + offset;
    }
    painter.drawPolyline(points, 3);
}

} // namespace

QPixmap TickPicture() {
    QPixmap picture(32, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Enabled: a red tick edged in black.
    DrawTick(painter, {0, 0}, Qt::black, 4);
    DrawTick(painter, {0, 0}, QColor(0xFF, 0x00, 0x00), 2);
    // Disabled: the same tick pressed into the surface, a white highlight below a grey one.
    DrawTick(painter, {17, 1}, Qt::white, 2);
    DrawTick(painter, {16, 0}, QColor(0x80, 0x80, 0x80), 2);
    return picture;
}

void TfrmAbout::SetProgramFile(const QString& path) {
    ProgramFileOverride() = path;
}

std::filesystem::path TfrmAbout::ProgramFile() {
    const QString path = ProgramFileOverride().isEmpty() ? QCoreApplication::applicationFilePath()
                                                         : ProgramFileOverride();
    return QFileInfo(path).filesystemFilePath();
}

TfrmAbout::TfrmAbout(QWidget* owner, const model::AboutText& about) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("frmAbout"));
    setFont(FormFont());
    SetOuterSize(*this, 232, 160);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const FormScale scale(font());
    Label1->setGeometry(0, 0, width(), scale.Y(13));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(scale.Rect(40, 15, 135, 79));
    // The six lines are taller than the box: a scroll bar reaches the version line.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A memo takes no tabs: Tab moves on to the button.
    Memo1->setTabChangesFocus(true);
    QStringList lines;
    for (const std::string& line : about.Lines) {
        lines.append(QString::fromStdString(line));
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(scale.Rect(70, 101, 75, 25));
    const QPixmap picture = TickPicture();
    QIcon tick;
    tick.addPixmap(picture.copy(0, 0, 16, 16), QIcon::Normal);
    tick.addPixmap(picture.copy(16, 0, 16, 16), QIcon::Disabled);
    BitBtn1->setIcon(tick);
    BitBtn1->setIconSize({16, 16});
    // Not the window's default button: Enter in the text box stays there. With the focus,
    // Enter presses it, as Space does.
    BitBtn1->setAutoDefault(true);
    BitBtn1->setDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmAbout::BitBtn1Click);

    setTabOrder(Memo1, BitBtn1);
    Memo1->setFocus();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    Label1->setText(QString::fromStdString(about.VersionLine));
}

void TfrmAbout::BitBtn1Click() {
    close();
}

void TfrmAbout::keyPressEvent(QKeyEvent* event) {
    // The window has no cancel button, so Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kelvane::ui
