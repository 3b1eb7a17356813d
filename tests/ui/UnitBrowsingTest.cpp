// Browsing a sorted unit in the main window: selections, top rows, hints, the unit viewer.
#include "LineListView.h"
#include "PascalFixtures.h"
#include "UiTestSupport.h"
#include "fmKelvane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace kelvane::ui;
using namespace kelvane::ui::test;

namespace {

// The failing layout of the sorted-file check: no blank line between the two code units,
// so the walk back from Area's header doubles two lines.
const QStringList kFailingLayout = QLines(kelvane::test::kFailingLayout);

} // namespace

// Drives the shown main window as a user would, by mouse and keys, and compares what the two text
// lists, the hints and the unit viewer show after a sort. Each test puts a unit into the temporary
// folder, opens and sorts it through the queued dialog answer, then picks entries or lines. A unit
// that sorts leaves the viewer hidden, while one that fails the size check brings it up. The
// window, dialog recorder and folder live in one shared fixture that is rebuilt around every test.
class TestUnitBrowsing : public QObject {
    Q_OBJECT

private:
    WindowUnderTest ui_;

    // The path has to be queued before Open1Click, because the recorder takes it the moment the
    // open dialog runs and cancels the dialog when the queue is empty.
    void OpenAndSort(const QString& path) {
        ui_.dialogs->openAnswers.append(path);
        ui_.window->Open1Click();
        ui_.window->Sort1Click();
    }

    // Selected and top rows of both lists go into one string, so a single comparison checks all
    // four and a mismatch prints them together.
    QString Placement() const {
        return QStringLiteral("source %1/%2 sorted %3/%4")
            .arg(ui_.window->ListBox1->SelectedRow())
            .arg(ui_.window->ListBox1->TopRow())
            .arg(ui_.window->ListBox3->SelectedRow())
            .arg(ui_.window->ListBox3->TopRow());
    }

    // Splitting an empty string would give a list with one empty line, so an empty viewer is
    // turned into an empty list, which the tests compare with QStringList().
    QStringList ViewerLines() const {
        const QString text = ui_.window->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

private slots:
    // Runs before each data row as well as each test, so no selection or hint carries over; a
    // failure here keeps the test body from running without a window.
    void init() { QVERIFY(ui_.Start()); }
    void cleanup() { ui_.Stop(); }

    void indexClickShowsTheUnitInBothLists_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("placement");
        // Each list shows ten full rows of twenty, so no top row passes 10.
        QTest::newRow(". function Area 10 13 6") << 0 << "source 10/7 sorted 6/3";
        // The top row is three above the selected one until the end of the list stops it: 10 gives
        // 7, but 14 would give 11 and is held at 10.
        QTest::newRow("TCircle constructor Create 14 18 10") << 1 << "source 14/10 sorted 10/7";
        QTest::newRow("TSquare procedure Draw 6 9 15") << 2 << "source 6/3 sorted 15/10";
    }

    void indexClickShowsTheUnitInBothLists() {
        QFETCH(int, entry);
        QFETCH(QString, placement);
        const QString shapes = ui_.folder->filePath(QStringLiteral("Shapes.pas"));
        // The sorted file is written beside its input, so a copy in the temporary folder keeps the
        // samples folder unchanged.
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_SAMPLES_DIR "/Shapes.pas"), shapes));
        OpenAndSort(shapes);
        ClickRow(ui_.window->ListBox2, entry);
        QCOMPARE(Placement(), placement);
        // Selections the program makes leave the hints alone, and the viewer stays hidden.
        QCOMPARE(ui_.window->ListBox1->toolTip(), QString());
        QCOMPARE(ui_.window->ListBox3->toolTip(), QString());
        QVERIFY(ui_.window->Memo1->isHidden());
    }

    void arrowKeysBrowseEntryAfterEntry() {
        const QString shapes = ui_.folder->filePath(QStringLiteral("Shapes.pas"));
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_SAMPLES_DIR "/Shapes.pas"), shapes));
        OpenAndSort(shapes);
        ClickRow(ui_.window->ListBox2, 0);
        // The click made entry 0 current, so Down moves to entry 1 and must place both lists just
        // as a click on that entry does.
        QTest::keyClick(ui_.window->ListBox2, Qt::Key_Down);
        QCOMPARE(Placement(), QStringLiteral("source 14/10 sorted 10/7"));
        QTest::keyClick(ui_.window->ListBox2, Qt::Key_Down);
        QCOMPARE(Placement(), QStringLiteral("source 6/3 sorted 15/10"));
    }

    void lineClickShowsItsNumberAsTheHint() {
        const QString shapes = ui_.folder->filePath(QStringLiteral("Shapes.pas"));
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_SAMPLES_DIR "/Shapes.pas"), shapes));
        OpenAndSort(shapes);
        ClickRow(ui_.window->ListBox1, 0);
        QCOMPARE(ui_.window->ListBox1->toolTip(), QStringLiteral("0"));
        // Rows count from 0, so 19 is the last of the twenty lines.
        ClickRow(ui_.window->ListBox3, 19);
        QCOMPARE(ui_.window->ListBox3->toolTip(), QStringLiteral("19"));
        QTest::keyClick(ui_.window->ListBox3, Qt::Key_Up);
        QCOMPARE(ui_.window->ListBox3->toolTip(), QStringLiteral("18"));
        QCOMPARE(ui_.window->ListBox1->toolTip(), QStringLiteral("0"));
        QCOMPARE(ui_.window->ListBox2->toolTip(), QString());

        // The hint pops up over any row of the list, not only over the line it names.
        const QPoint over(5, 5);
        // The point lies in the topmost visible row, well above selected row 18, so the text can
        // only come from the list's own hint.
        QHelpEvent help(QEvent::ToolTip, over, ui_.window->ListBox3->viewport()->mapToGlobal(over));
        QApplication::sendEvent(ui_.window->ListBox3->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("18"));
    }

    void failedCheckBringsUpTheUnitViewerAfterTheErrorBox() {
        const QString path = ui_.folder->filePath(QStringLiteral("Shapes.pas"));
        WriteFile(path, CrLfLines(kFailingLayout));
        bool viewerHiddenDuringBox = false;
        // Called for the open dialog too; the error box comes later and overwrites the flag, so
        // the value left is the one seen during the box.
        ui_.dialogs->whileShown = [&](QDialog&) {
            viewerHiddenDuringBox = ui_.window->Memo1->isHidden();
        };
        OpenAndSort(path);

        const QList<ShownDialog> boxes = ui_.dialogs->MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Error"));
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        // The two doubled lines account for the differences: 16 + 2 = 18 lines and 145 + 14 = 159
        // bytes.
        QCOMPARE(boxes.first().text,
                 QStringLiteral("The input and sorted file sizes are not the same,\n"
                                "the output file will not be written out.\n"
                                "The sorted file has 18 lines,\nThe input file has 16 lines,\n"
                                "The sorted file has 159 bytes,\nThe input file has 145 bytes,"));
        QVERIFY(viewerHiddenDuringBox);
        QVERIFY(!ui_.window->Memo1->isHidden());
        QCOMPARE(ViewerLines(), QStringList());
        QVERIFY(!QFile::exists(path + QStringLiteral(" - sorted")));

        // Area runs from 6 to 14; Draw's last line lies above its first, so it shows nothing.
        ClickRow(ui_.window->ListBox2, 0);
        // Both ends count, so rows 6 to 14 are 14 - 6 + 1 = 9 lines.
        QCOMPARE(ViewerLines(), kFailingLayout.mid(6, 9));
        ClickRow(ui_.window->ListBox2, 1);
        // Both lists still move although the viewer has no lines to show; 17 is the last row of
        // the 18 sorted lines.
        QCOMPARE(ui_.window->ListBox1->SelectedRow(), 8);
        QCOMPARE(ui_.window->ListBox3->SelectedRow(), 17);
        QCOMPARE(ViewerLines(), QStringList());

        // Open and Close leave the viewer as it is.
        ClickRow(ui_.window->ListBox2, 0);
        // Entry 0 is clicked again first, since Draw left the viewer empty and Close could not
        // then be seen to keep its text.
        ui_.window->Close1Click();
        QVERIFY(!ui_.window->Memo1->isHidden());
        QCOMPARE(ViewerLines(), kFailingLayout.mid(6, 9));
    }

    void ctrlCInTheUnitViewerClosesTheFile() {
        const QString path = ui_.folder->filePath(QStringLiteral("Shapes.pas"));
        WriteFile(path, CrLfLines(kFailingLayout));
        OpenAndSort(path);
        ClickRow(ui_.window->ListBox2, 0);
        ui_.window->activateWindow();
        // Keyboard focus and shortcuts work only in the active window, so the key press has to
        // wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(ui_.window.get()));
        ui_.window->Memo1->setFocus();
        // With text selected, an ordinary copy would replace "before" on the clipboard, which is
        // what the later checks would notice.
        ui_.window->Memo1->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("before"));

        QTest::keyClick(ui_.window->Memo1, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!ui_.window->Close1->isEnabled());
        QCOMPARE(ui_.window->ListBox1->model()->rowCount(), 0);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        // With Close disabled the key still copies nothing.
        QTest::keyClick(ui_.window->Memo1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(ViewerLines(), kFailingLayout.mid(6, 9));
    }
};

// Widgets need the QApplication this macro creates, and the .moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestUnitBrowsing)
#include "UnitBrowsingTest.moc"
