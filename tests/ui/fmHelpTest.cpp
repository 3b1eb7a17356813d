// The Help window: its fixed text, placement and Close button.
#include "fmHelp.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

using namespace kelvane::ui;

// Tests of the Help window. Each builds its own window without a parent and shares nothing with
// the others, so they can run in any order.
class TestFrmHelp : public QObject {
    Q_OBJECT

private slots:
    void showsTheInstructionsAtItsPlace() {
        TfrmHelp frmHelp(nullptr);
        QCOMPARE(frmHelp.windowTitle(), QStringLiteral("Kelvane Help"));
        QCOMPARE(frmHelp.pos(), QPoint(45, 0));
        const QStringList lines = frmHelp.Memo1->toPlainText().split(QLatin1Char('\n'));
        // This compares the box with the window's own list, so a change to that list passes here;
        // the literal checks below pin the count, the first line and the last two.
        QCOMPARE(lines, TfrmHelp::HelpLines());
        QCOMPARE(lines.size(), 51);
        QCOMPARE(lines.first(), QStringLiteral("Kelvane, version 0.0.2 beta, January 1998"));
        QCOMPARE(lines.mid(49), (QStringList{"The Kelvane developers",
                                             "More help: the README and kelvane-sort --help"}));
        QList<int> endingInSpace;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].endsWith(QLatin1Char(' '))) {
                // Line numbers count from 1, so index 2 is reported as 3. Trailing spaces cannot
                // be seen in the source, and this list catches an editor that strips them.
                endingInSpace.append(i + 1);
            }
        }
        QCOMPARE(endingInSpace, (QList<int>{3, 6, 13, 16, 34, 38, 42}));
        QCOMPARE(frmHelp.Button1->text(), QStringLiteral("&Close"));
    }

    void memoShowsItsWholeTextWithoutBreakingLines() {
        TfrmHelp frmHelp(nullptr);
        frmHelp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmHelp));
        QPlainTextEdit* memo = frmHelp.Memo1;
        QScrollBar* bar = memo->verticalScrollBar();
        QVERIFY(bar->isVisible());
        // Scrolling to the end first lets the check below show that the last line can be reached
        // in full.
        bar->setValue(bar->maximum());
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        QVERIFY(memo->cursorRect(end).bottom() < memo->viewport()->height());
        // At the default size every line of the text fits the box's width: none wraps.
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            memo->document()->documentLayout()->blockBoundingRect(block); // lays it out
            // A block is one line of the text, so more than one layout line would mean that it
            // wrapped.
            QCOMPARE(block.layout()->lineCount(), 1);
        }
    }

    void closeButtonClosesAndEscDoesNot() {
        TfrmHelp frmHelp(nullptr);
        frmHelp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmHelp));
        // Escape would reject a plain QDialog; here only the button may close the window.
        QTest::keyClick(&frmHelp, Qt::Key_Escape);
        QVERIFY(frmHelp.isVisible());
        QTest::mouseClick(frmHelp.Button1, Qt::LeftButton);
        QVERIFY(!frmHelp.isVisible());
    }

    // Enter in the text box is the text box's; on the focused button it presses it.
    void enterPressesTheButtonOnlyWhenItHasTheFocus() {
        TfrmHelp frmHelp(nullptr);
        frmHelp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmHelp));
        // Focus can be asked for only in an active window, so activation comes before the first
        // focus check.
        frmHelp.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frmHelp));
        QCOMPARE(QApplication::focusWidget(), frmHelp.Memo1);
        QTest::keyClick(frmHelp.Memo1, Qt::Key_Return);
        QVERIFY(frmHelp.isVisible());
        // Tab must leave the text box and not type into it, or the button could not be reached by
        // keyboard.
        QTest::keyClick(frmHelp.Memo1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), frmHelp.Button1);
        QTest::keyClick(frmHelp.Button1, Qt::Key_Return);
        QVERIFY(!frmHelp.isVisible());
    }
};

// Makes the application object and runs the private slots. The moc file is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFrmHelp)
#include "fmHelpTest.moc"
