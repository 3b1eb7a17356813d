// The About window: its version label read from a program file on disk, its text and
// its OK button's picture.
#include "fmAbout.h"
#include "UiTestSupport.h"
#include "fmKelvane.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QtEndian>

#include <cerrno>

using namespace kelvane::ui;
using namespace kelvane::ui::test;

namespace {

// Builds the 24 bytes of a version record: a 16-byte marker, then the four numbers as 16-bit
// little-endian values in the order major, minor, release, build. Build 400, which is 0x0190,
// becomes the bytes 90 01.
QByteArray RecordBytes(quint16 major, quint16 minor, quint16 release, quint16 build) {
    // The text has 15 characters, so a length of 16 takes in the literal's terminating zero as
    // part of the marker.
    QByteArray bytes("Kelvane FileVer", 16);
    for (const quint16 number : {major, minor, release, build}) {
        char little[2];
        qToLittleEndian(number, little);
        // The explicit length matters because the numbers hold zero bytes: 1 is stored as 01 00,
        // and an append that stops at a zero would drop the second byte.
        bytes.append(little, 2);
    }
    return bytes;
}

// Puts record into the version section of the program file at path, as a packaging tool
// would; false when objcopy fails.
bool ReplaceRecord(const QTemporaryDir& folder, const QString& path, const QByteArray& record) {
    // Each call reuses this name, so a second replacement in the same folder overwrites the first
    // record file.
    const QString recordFile = folder.filePath(QStringLiteral("record.bin"));
    WriteFile(recordFile, record);
    QProcess objcopy;
    // With no output file named, objcopy rewrites the program at path in place. The section must
    // already exist there, since it is updated and not added.
    objcopy.start(QStringLiteral("objcopy"),
                  {QStringLiteral("--update-section"),
                   QStringLiteral(".kelvane_version=") + recordFile, path});
    // The wait gives up after 30 seconds and also returns false when objcopy cannot be started.
    // The exit status and code are looked at only once the process has ended.
    return objcopy.waitForFinished(30000) && objcopy.exitStatus() == QProcess::NormalExit &&
           objcopy.exitCode() == 0;
}

// The label of an About window made as Help, About makes it, the record read afresh.
QString LabelOfNewWindow() {
    // The record is read while the constructor's arguments are evaluated, so each call goes back
    // to the file that ProgramFile names at that moment. The window is never shown; its label is
    // already set after construction.
    TfrmAbout frmAbout(nullptr, kelvane::ui::model::ReadAbout(TfrmAbout::ProgramFile()));
    return frmAbout.Label1->text();
}

} // namespace

// Tests of the About window, each naming a program file through SetProgramFile before it reads the
// record. That setting is static and outlives every window, so a test must set it first and
// cleanup takes it back.
class TestFrmAbout : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, failed ones too, so that a path into a deleted
    // temporary folder does not reach the next test.
    void cleanup() { TfrmAbout::SetProgramFile(QString()); }

    void labelShowsTheProgramFilesRecord() {
        DialogRecorder dialogs;
        TfrmAbout::SetProgramFile(QStringLiteral(KELVANE_PROGRAM));
        QCOMPARE(LabelOfNewWindow(), QStringLiteral("Version 0.0  Release 1  Build 5"));
        // A readable record must bring up no message; the recorder would have noted one.
        QVERIFY(dialogs.shown.isEmpty());
    }

    void labelFollowsTheRecordOnDiskAtEachOpening() {
        QTemporaryDir folder;
        DialogRecorder dialogs;
        const QString program = folder.filePath(QStringLiteral("Kelvane"));
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_PROGRAM), program));
        // Proves that RecordBytes lays a record out as the built program does, before the test
        // relies on it to make new ones.
        QVERIFY(ReadFile(program).contains(RecordBytes(0, 0, 1, 5)));
        QVERIFY(ReplaceRecord(folder, program, RecordBytes(1, 2, 3, 400)));
        TfrmAbout::SetProgramFile(program);
        QCOMPARE(LabelOfNewWindow(), QStringLiteral("Version 1.2  Release 3  Build 400"));

        // 65535 is the largest 16-bit value and would come out as -1 if read as signed. The path
        // is not set again, so a label kept from the first reading would still say 1.2.
        QVERIFY(ReplaceRecord(folder, program, RecordBytes(65535, 0, 65535, 7)));
        QCOMPARE(LabelOfNewWindow(), QStringLiteral("Version 65535.0  Release 65535  Build 7"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Qt Test calls this first and then runs the test of the same name once per row, with the
    // errno value the reading should end in.
    void fileWithoutRecordShowsTheErrorNumber_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("error");
        // The test program is an ELF file like the real one, without the record.
        QTest::newRow("no record") << QCoreApplication::applicationFilePath() << ENODATA;
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/Kelvane") << ENOENT;
        QTest::newRow("not a program")
            << QStringLiteral(KELVANE_SAMPLES_DIR "/Shapes.pas") << ENOEXEC;
    }

    void fileWithoutRecordShowsTheErrorNumber() {
        QFETCH(QString, file);
        QFETCH(int, error);
        DialogRecorder dialogs;
        QString label;
        // The label is copied while the window is up, because About1Click gives the test no window
        // to ask afterwards. The hook also sees the message box, which the cast filters out.
        dialogs.whileShown = [&label](QDialog& dialog) {
            if (auto* about = qobject_cast<TfrmAbout*>(&dialog)) {
                label = about->Label1->text();
            }
        };
        TfrmAbout::SetProgramFile(file);
        TfrmKelvane frmKelvane;
        frmKelvane.About1Click();
        // The number first, alone, then the window.
        QCOMPARE(dialogs.shown.size(), 2);
        // The text is the bare decimal number with no explanation, for example 2 for ENOENT on
        // Linux.
        QCOMPARE(dialogs.shown.first().text, QString::number(error));
        QCOMPARE(dialogs.shown.first().title, ApplicationTitle());
        QCOMPARE(dialogs.shown.first().icon, QMessageBox::NoIcon);
        QCOMPARE(dialogs.shown.first().buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(dialogs.shown.last().type, QStringLiteral("kelvane::ui::TfrmAbout"));
        QCOMPARE(label, QStringLiteral("Version unknown"));
    }

    void windowHoldsTheFixedText() {
        TfrmAbout::SetProgramFile(QStringLiteral(KELVANE_PROGRAM));
        TfrmAbout frmAbout(nullptr, kelvane::ui::model::ReadAbout(TfrmAbout::ProgramFile()));
        QCOMPARE(frmAbout.windowTitle(), QStringLiteral("frmAbout"));
        // The comparison is exact, including the leading spaces of the second and last lines and
        // the empty fifth line.
        QCOMPARE(frmAbout.Memo1->toPlainText().split(QLatin1Char('\n')),
                 (QStringList{
                     "Kelvane", "                 -------", "Written by the Kelvane developers",
                     "Help: the README and kelvane-sort --help", "", "     Version 0.0.1alpha"}));
        QCOMPARE(frmAbout.BitBtn1->text(), QStringLiteral("OK"));
        // With no default button, Enter pressed in the text box does not close the window.
        QVERIFY(!frmAbout.BitBtn1->isDefault());
        // The mask leaves out the vertical flags that alignment() returns as well.
        QCOMPARE(frmAbout.Label1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }

    void memoShowsItsWholeTextWithAScrollBar() {
        TfrmAbout::SetProgramFile(QStringLiteral(KELVANE_PROGRAM));
        TfrmAbout frmAbout(nullptr, kelvane::ui::model::ReadAbout(TfrmAbout::ProgramFile()));
        frmAbout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmAbout));
        // The six lines are taller than the box, so a scroll bar brings the version line in.
        QScrollBar* bar = frmAbout.Memo1->verticalScrollBar();
        // The bar may appear only after pending layout events, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(bar->isVisible());
        bar->setValue(bar->maximum());
        QTextCursor end(frmAbout.Memo1->document());
        end.movePosition(QTextCursor::End);
        // cursorRect counts from the top of the viewport, so a bottom edge below its height means
        // the last line is wholly in view.
        QVERIFY(frmAbout.Memo1->cursorRect(end).bottom() < frmAbout.Memo1->viewport()->height());
        QVERIFY(frmAbout.Memo1->tabChangesFocus());
    }

    void okClosesAndEscDoesNot() {
        TfrmAbout::SetProgramFile(QStringLiteral(KELVANE_PROGRAM));
        TfrmAbout frmAbout(nullptr, kelvane::ui::model::ReadAbout(TfrmAbout::ProgramFile()));
        frmAbout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmAbout));
        // A plain QDialog is rejected by Escape, so the window has to stop that itself.
        QTest::keyClick(&frmAbout, Qt::Key_Escape);
        QVERIFY(frmAbout.isVisible());
        QTest::mouseClick(frmAbout.BitBtn1, Qt::LeftButton);
        QVERIFY(!frmAbout.isVisible());
    }

    // Enter in the text box is the text box's; on the focused button it presses it.
    void enterPressesTheButtonOnlyWhenItHasTheFocus() {
        TfrmAbout::SetProgramFile(QStringLiteral(KELVANE_PROGRAM));
        TfrmAbout frmAbout(nullptr, kelvane::ui::model::ReadAbout(TfrmAbout::ProgramFile()));
        frmAbout.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmAbout));
        frmAbout.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frmAbout));
        // The application's focus widget is known only once the window is active, hence the wait
        // above. The text box must have the focus first for the steps below to mean anything.
        QCOMPARE(QApplication::focusWidget(), frmAbout.Memo1);
        QTest::keyClick(frmAbout.Memo1, Qt::Key_Return);
        QVERIFY(frmAbout.isVisible());
        QTest::keyClick(frmAbout.Memo1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), frmAbout.BitBtn1);
        QTest::keyClick(frmAbout.BitBtn1, Qt::Key_Return);
        QVERIFY(!frmAbout.isVisible());
    }

    void tickPictureHoldsAnEnabledAndADisabledTick() {
        const QImage picture = TickPicture().toImage();
        QCOMPARE(picture.size(), QSize(32, 16));
        int red[2] = {0, 0};
        int grey[2] = {0, 0};
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QColor colour = picture.pixelColor(x, y);
                if (colour.alpha() == 0) {
                    continue;
                }
                // The picture is two 16 by 16 ticks side by side: x from 0 to 15 gives half 0, the
                // enabled one, and 16 to 31 gives half 1, the disabled one.
                const int half = x / 16;
                // Only pixels of exactly this colour and full opacity count; blended edge pixels
                // add to neither total.
                red[half] += colour == QColor(Qt::red) ? 1 : 0;
                grey[half] += colour == QColor(0x80, 0x80, 0x80) ? 1 : 0;
            }
        }
        QVERIFY(red[0] > 10);
        QCOMPARE(grey[0], 0);
        QCOMPARE(red[1], 0);
        QVERIFY(grey[1] > 10);
        QCOMPARE(picture.pixelColor(0, 15).alpha(), 0);
    }
};

QTEST_MAIN(TestFrmAbout)
#include "fmAboutTest.moc"
