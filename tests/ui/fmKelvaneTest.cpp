// The main window's commands, menu states, labels and failure display, driven offscreen.
#include "fmKelvane.h"
#include "LineListView.h"
#include "PascalFixtures.h"
#include "UiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace kelvane::ui;
using namespace kelvane::ui::test;

namespace {

// Label5 and Label6 carry the same instruction, and it is compared character by character.
const QString kInstruction =
    QStringLiteral("Click on the lines to the left to see line its number");

// Reads the rows from the model and not from the screen, so rows scrolled out of view are
// included.
QStringList Rows(const LineListView* list) {
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        rows.append(list->model()->index(row, 0).data().toString());
    }
    return rows;
}

} // namespace

// Tests that call the main window's commands directly or by shortcut, then compare lists, labels,
// menu and recorded dialogs. init gives every test a new window, recorder and folder, and a
// recorder stands in for the user by answering the open dialog from a queue.
class TestFrmKelvane : public QObject {
    Q_OBJECT

private:
    WindowUnderTest ui_;
    QString shapes_;

    // Valid only between Start and Stop, as the folder belongs to ui_.
    QString Path(const QString& name) const { return ui_.folder->filePath(name); }

    void Open(const QString& path) {
        // The answer must be queued before the command runs, because the dialog takes it while
        // Open1Click is still working.
        ui_.dialogs->openAnswers.append(path);
        ui_.window->Open1Click();
    }

    // Menu state, labels' texts and the visible instruction labels in one line each, so
    // that a failing comparison shows the whole state.
    QString MenuState() const {
        // The enabled flags print as 1 or 0. The default item is given by object name, so the File
        // menu must have one whenever this is called.
        return QStringLiteral("close=%1 sort=%2 default=%3")
            .arg(ui_.window->Close1->isEnabled())
            .arg(ui_.window->Sort1->isEnabled())
            .arg(ui_.window->File1->defaultAction()->objectName());
    }
    QString Labels() const {
        // Empty labels keep their separators, so three empty ones give "||" and a text's position
        // tells which label it is in.
        return QStringList{ui_.window->Label1->text(), ui_.window->Label2->text(),
                           ui_.window->Label3->text()}
            .join(QLatin1Char('|'));
    }
    QString VisibleInstructions() const {
        QStringList visible;
        for (QLabel* label : {ui_.window->Label4, ui_.window->Label5, ui_.window->Label6}) {
            // isHidden tells whether the label itself was hidden, which isVisible would mix up
            // with whether the window is on screen.
            if (!label->isHidden()) {
                visible.append(label->objectName());
            }
        }
        return visible.join(QLatin1Char(' '));
    }

private slots:
    void init() {
        QVERIFY(ui_.Start());
        shapes_ = Path(QStringLiteral("Shapes.pas"));
        // Sorting writes its result beside the file it read, so the tests work on a copy and leave
        // the samples folder as it was. The copy needs the folder that Start makes.
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_SAMPLES_DIR "/Shapes.pas"), shapes_));
    }
    void cleanup() { ui_.Stop(); }

    void startsWithNoFile() {
        QCOMPARE(ui_.window->windowTitle(), QStringLiteral("Kelvane"));
        QCOMPARE(MenuState(), QStringLiteral("close=0 sort=0 default=Open1"));
        QVERIFY(ui_.window->Open1->isEnabled());
        QVERIFY(ui_.window->Exit1->isEnabled());
        QCOMPARE(ui_.window->Help1->defaultAction(), ui_.window->Contents1);
        QCOMPARE(Labels(), QStringLiteral("||"));
        QCOMPARE(VisibleInstructions(), QString());
        QVERIFY(ui_.window->Memo1->isHidden());
        QCOMPARE(ui_.window->font().pointSize(), 8);

        QStringList captions;
        for (QAction* item : ui_.window->File1->actions()) {
            // Separators have no caption and are listed by object name. Other items give text, a
            // space and the shortcut, so Exit, which has none, ends in a space.
            captions.append(item->isSeparator()
                                ? item->objectName()
                                : item->text() + QLatin1Char(' ') +
                                      item->shortcut().toString(QKeySequence::NativeText));
        }
        QCOMPARE(captions, (QStringList{"&Open Ctrl+O", "&Close Ctrl+C", "N3", "&Sort Ctrl+S", "N1",
                                        "E&xit "}));
        QCOMPARE(ui_.window->Panel1->height(), 144);
        QCOMPARE(ui_.window->Panel3->height(), 144);
        QCOMPARE(ui_.window->ListBox1->geometry(), QRect(3, 2, 370, 139));
        // The lines between the panes take 6 pixels of the index pane's height.
        QCOMPARE(ui_.window->ListBox2->geometry(), QRect(3, 2, 369, 134));
        QCOMPARE(ui_.window->ListBox3->geometry(), QRect(3, 2, 368, 140));
        QCOMPARE(ui_.window->Label4->text(),
                 QStringLiteral("Click on any of the units in the list to the left to see the "
                                "code in the pre and post sorted lists."));
        QCOMPARE(ui_.window->Label5->text(), kInstruction);
        QCOMPARE(ui_.window->Label6->text(), kInstruction);
    }

    void openLoadsTheFileAndEnablesSort() {
        Open(shapes_);
        QCOMPARE(ui_.dialogs->shown.size(), 1);
        const ShownDialog& dialog = ui_.dialogs->shown.first();
        QCOMPARE(dialog.nameFilters, QStringList{QStringLiteral("Pascal files (*.pas)")});
        QCOMPARE(dialog.fileMode, QFileDialog::ExistingFile);
        QCOMPARE(dialog.directory, QDir::homePath());

        QCOMPARE(ui_.window->ListBox1->model()->rowCount(), 20);
        // Rows count from 0, so this is the sixteenth line of the file.
        QCOMPARE(Rows(ui_.window->ListBox1).at(15), QStringLiteral("constructor TCircle.Create;"));
        QCOMPARE(Labels(), QStringLiteral("Pre-sorted line count - 20||"));
        QCOMPARE(ui_.window->windowTitle(), QStringLiteral("Kelvane - ") + shapes_);
        QCOMPARE(VisibleInstructions(), QStringLiteral("Label5"));
        QCOMPARE(MenuState(), QStringLiteral("close=1 sort=1 default=Sort1"));

        // The dialog offers the file chosen last.
        ui_.dialogs->openAnswers.append(QString());
        // The second run is there only for what the dialog offers at its start.
        ui_.window->Open1Click();
        QCOMPARE(ui_.dialogs->shown.last().offered, QStringList{shapes_});
    }

    void failedOpenShowsTheErrorAndKeepsTheMenu() {
        Open(shapes_);
        // Sorting first fills all the lists and count labels, so finding them empty after the
        // failed open shows that they were cleared and not just never filled.
        ui_.window->Sort1Click();
        const QString missing = Path(QStringLiteral("Gone.pas"));
        Open(missing);

        const QList<ShownDialog> boxes = ui_.dialogs->MessageBoxes();
        // The first box is the sort's own message, the second the failure.
        QCOMPARE(boxes.size(), 2);
        const ShownDialog& failure = boxes.last();
        QCOMPARE(failure.title, ApplicationTitle());
        QCOMPARE(failure.icon, QMessageBox::Critical);
        QCOMPARE(failure.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(failure.text, QStringLiteral("Cannot open file ") + missing + QLatin1Char('.'));

        QCOMPARE(ui_.window->ListBox1->model()->rowCount(), 0);
        QCOMPARE(ui_.window->ListBox2->model()->rowCount(), 0);
        QCOMPARE(ui_.window->ListBox3->model()->rowCount(), 0);
        QCOMPARE(Labels(), QStringLiteral("||"));
        QCOMPARE(VisibleInstructions(), QString());
        // Only the contents go: the title still names the earlier file and the menu stays as it
        // was, with Close and Sort enabled.
        QCOMPARE(ui_.window->windowTitle(), QStringLiteral("Kelvane - ") + shapes_);
        QCOMPARE(MenuState(), QStringLiteral("close=1 sort=1 default=Sort1"));
    }

    void sortFillsTheIndexAndWritesTheFile() {
        Open(shapes_);
        QCursor* cursorDuringMessage = nullptr;
        Qt::CursorShape shapeDuringMessage = Qt::ArrowCursor;
        // Set after Open, so that it sees only the dialogs of the sort. The shape has to be read
        // while the message is up, because the override cursor is gone once the command returns;
        // later the pointer is only compared with null.
        ui_.dialogs->whileShown = [&](QDialog&) {
            cursorDuringMessage = QApplication::overrideCursor();
            if (cursorDuringMessage != nullptr) {
                shapeDuringMessage = cursorDuringMessage->shape();
            }
        };
        ui_.window->Sort1Click();

        // Each row ends with the unit's first and last line in the source and its first line in
        // the sorted text, all from 0. Area's 10 to 13 is four lines placed at 6, so Create
        // follows at 10; its 14 to 18 is five lines, so Draw follows at 15. The unit without a
        // class has a dot there, which puts it before the class names.
        QCOMPARE(Rows(ui_.window->ListBox2),
                 (QStringList{". function Area 10 13 6", "TCircle constructor Create 14 18 10",
                              "TSquare procedure Draw 6 9 15"}));
        // The counts before and after agree at 20: sorting moves lines and neither drops nor adds
        // any.
        QCOMPARE(Labels(), QStringLiteral("Pre-sorted line count - 20|Unit count - 3|"
                                          "Post-sorted line count - 20"));
        QCOMPARE(VisibleInstructions(), QStringLiteral("Label4 Label5 Label6"));
        QCOMPARE(MenuState(), QStringLiteral("close=1 sort=1 default=Sort1"));
        // Row 6 is where Draw starts in the source, while in the sorted list the same row now
        // holds Area.
        QCOMPARE(ui_.window->ListBox1->SelectedRow(), 6);
        QCOMPARE(Rows(ui_.window->ListBox3).at(6),
                 QStringLiteral("function Area(R: Integer): Integer;"));

        const QList<ShownDialog> boxes = ui_.dialogs->MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Information"));
        QCOMPARE(boxes.first().icon, QMessageBox::Information);
        QCOMPARE(boxes.first().buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(boxes.first().text, QStringLiteral("The sorted file\n%1 - sorted\nhas been "
                                                    "written out.")
                                         .arg(shapes_));
        QCOMPARE(ReadFile(shapes_ + QStringLiteral(" - sorted")).size(), 209);
        QVERIFY(cursorDuringMessage != nullptr);
        QCOMPARE(shapeDuringMessage, Qt::WaitCursor);
        // The wait cursor must be taken off again, or it would stay over the whole application.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(ui_.window->Memo1->isHidden());
    }

    void sortLetsEventsRunAsEntriesArrive() {
        Open(shapes_);
        // Stays -1 if the sort never lets events run, which sets that case apart from an empty
        // index.
        int rowsWhenEventsRan = -1;
        // A zero timer started before the sort fires the first time events are processed. Seeing 1
        // row then, and 3 at the end, shows that the sort lets events run after its first entry
        // and not only when it is done.
        QTimer::singleShot(0, this,
                           [&] { rowsWhenEventsRan = ui_.window->ListBox2->model()->rowCount(); });
        ui_.window->Sort1Click();
        QCOMPARE(rowsWhenEventsRan, 1);
        QCOMPARE(ui_.window->ListBox2->model()->rowCount(), 3);
    }

    void failedSortShowsStopBoxWithoutAddedFullStop() {
        // An end line at line 0 makes the walk ask for the line above it.
        const QString path = Path(QStringLiteral("Early.pas"));
        WriteFile(path, CrLfLines({"end.", "", "implementation"}));
        Open(path);
        ui_.window->Sort1Click();

        const QList<ShownDialog> boxes = ui_.dialogs->MessageBoxes();
        // The failure is the only box, so no message claims that a sorted file was written.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, ApplicationTitle());
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        // The text is shown exactly as raised, unlike the failed open, whose message ends in a
        // full stop.
        QCOMPARE(boxes.first().text, QStringLiteral("List index out of bounds (-1)"));
        // The failing path has to restore the cursor too.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The window is back to how Open left it, with an empty index and Sort still enabled.
        QCOMPARE(VisibleInstructions(), QStringLiteral("Label5"));
        QCOMPARE(ui_.window->ListBox2->model()->rowCount(), 0);
        QCOMPARE(MenuState(), QStringLiteral("close=1 sort=1 default=Sort1"));
    }

    void shortcutsReachTheMenuFromEveryControl() {
        ui_.window->activateWindow();
        // Shortcuts are matched only in the active window, so without this wait the keys could be
        // lost and the checks for disabled items would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(ui_.window.get()));

        // Disabled items: their keys do nothing, wherever the focus is.
        ui_.window->ListBox1->setFocus();
        QTest::keyClick(ui_.window->ListBox1, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(ui_.window->ListBox1, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(ui_.dialogs->shown.isEmpty());

        // Ctrl+O opens the dialog inside keyClick, so its answer must be waiting already.
        ui_.dialogs->openAnswers.append(shapes_);
        // Each shortcut goes to a different list, to show that none of them keeps the key for
        // itself.
        QTest::keyClick(ui_.window->ListBox2, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(ui_.window->ListBox1->model()->rowCount(), 20);
        QTest::keyClick(ui_.window->ListBox3, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ui_.window->ListBox2->model()->rowCount(), 3);
        // Ctrl+C is Close here and not Copy, so the list must let it through to the menu.
        QTest::keyClick(ui_.window->ListBox1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(ui_.window->ListBox1->model()->rowCount(), 0);
        QCOMPARE(MenuState(), QStringLiteral("close=0 sort=0 default=Open1"));
    }
};

// Supplies main with an application object, which the windows need, and runs init and cleanup
// around every test.
QTEST_MAIN(TestFrmKelvane)
#include "fmKelvaneTest.moc"
