// The Help window: its fixed text, placement and Close button.
#include "fmHelp.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvane::ui;

class TestFrmHelp : public QObject {
    Q_OBJECT

private slots:
    void showsTheInstructionsAtItsPlace() {
        TfrmHelp frmHelp(nullptr);
        QCOMPARE(frmHelp.windowTitle(), QStringLiteral("Kelvane Help"));
        QCOMPARE(frmHelp.pos(), QPoint(45, 0));
        const QStringList lines = frmHelp.Memo1->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines, TfrmHelp::HelpLines());
        QCOMPARE(lines.size(), 51);
        QCOMPARE(lines.first(), QStringLiteral("Kelvane, version 0.0.2 beta, January 1998"));
        QCOMPARE(lines.mid(49),
                 (QStringList{"The Kelvane developers", "https://github.com/kelvane/kelvane"}));
        QList<int> endingInSpace;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].endsWith(QLatin1Char(' '))) {
                endingInSpace.append(i + 1);
            }
        }
        QCOMPARE(endingInSpace, (QList<int>{3, 6, 13, 16, 34, 38, 42}));
        QCOMPARE(frmHelp.Button1->text(), QStringLiteral("&Close"));
    }

    void closeButtonClosesAndEscDoesNot() {
        TfrmHelp frmHelp(nullptr);
        frmHelp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frmHelp));
        QTest::keyClick(&frmHelp, Qt::Key_Escape);
        QVERIFY(frmHelp.isVisible());
        QTest::mouseClick(frmHelp.Button1, Qt::LeftButton);
        QVERIFY(!frmHelp.isVisible());
    }
};

QTEST_MAIN(TestFrmHelp)
#include "fmHelpTest.moc"
