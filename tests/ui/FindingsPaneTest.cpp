// The findings pane under the three panes, driven offscreen: what a Sort found, one row per
// finding in the window's numbering, the lines a chosen finding leads to, and the choices
// that deal with the findings.
#include "FindingsPane.h"
#include "LineListView.h"
#include "PascalFixtures.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

using namespace kelvane::ui;
using namespace kelvane::ui::test;

namespace {

QStringList Rows(const LineListView* list) {
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        rows.append(list->model()->index(row, 0).data().toString());
    }
    return rows;
}

// A row of the pane as the user reads it: mark, line and text.
QString PaneRow(const FindingsPane* pane, int row) {
    const QAbstractItemModel* model = pane->List->model();
    return QStringLiteral("%1 | %2 | %3")
        .arg(model->index(row, 0).data().toString(), model->index(row, 1).data().toString(),
             model->index(row, 2).data().toString());
}

const QStringList kTwoNames = QLines(kelvane::test::kTwoCallsBelow);

} // namespace

class TestFindingsPane : public QObject {
    Q_OBJECT

private:
    WindowUnderTest ui_;

    QString Path(const QString& name) const { return ui_.folder->filePath(name); }
    FindingsPane* Pane() const { return ui_.window->Findings; }

    void OpenAndSort(const QStringList& unit) {
        const QString path = Path(QStringLiteral("Unit.pas"));
        WriteFile(path, CrLfLines(unit));
        ui_.dialogs->openAnswers.append(path);
        ui_.window->Open1Click();
        ui_.window->Sort1Click();
    }

    // The rows selected in the source and sorted lists, and whether the sorted list's row
    // holds the very line chosen in the source list.
    QString Selected() const {
        const int source = ui_.window->ListBox1->SelectedRow();
        const int sorted = ui_.window->ListBox3->SelectedRow();
        const bool same = source >= 0 && sorted >= 0 &&
                          Rows(ui_.window->ListBox1)[source] == Rows(ui_.window->ListBox3)[sorted];
        return QStringLiteral("source %1, sorted %2%3")
            .arg(source)
            .arg(sorted)
            .arg(same ? QStringLiteral(", the same line") : QString());
    }

private slots:
    void init() { QVERIFY(ui_.Start()); }
    void cleanup() { ui_.Stop(); }

    // After the outcome's own box and no other, the pane shows what the Sort found (the
    // window model's tests hold what that is); Enter on a row selects its line in the source
    // list and where it landed in the sorted list.
    void sortShowsItsFindingsInThePane_data() {
        QTest::addColumn<QStringList>("unit");
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<QString>("summary"); // empty: the pane stays hidden
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("choices"); // the buttons shown
        QTest::addColumn<QString>("selected");
        QTest::newRow("a name used above its declaration")
            << QLines(kelvane::test::kCallsBelow) << "Information"
            << "1 warning: the sorted file may not compile"
            << "warning | 13 | \"Zeta\" would be used before it is declared: the sort puts this "
               "line at sorted line 8 and its declaration (line 6) at sorted line 11"
            << "safe order"
            << "source 13, sorted 8, the same line";
        QTest::newRow("a refusal") << QLines(kelvane::test::kFailingLayout) << "Error"
                                   << "1 note: why the sorted file was not written"
                                   << "note | 11 | this header has no blank line above it, so its "
                                      "code unit begins at the nearest comment above it that has "
                                      "a blank line over it, on line 6: lines 6 to 7 would stand "
                                      "both before the first code unit and in this one (layout "
                                      "rule: \"there is one blank line between units.\")"
                                   << "blank lines"
                                   << "source 11, sorted 13, the same line";
        QTest::newRow("nothing to tell")
            << QStringList({"unit S;", "", "interface", "", "implementation", "", "procedure A;",
                            "begin", "end;", "", "procedure B;", "begin", "end;", "", "end."})
            << "Information" << QString() << QString() << QString() << QString();
    }

    void sortShowsItsFindingsInThePane() {
        QFETCH(QStringList, unit);
        QFETCH(QString, boxTitle);
        QFETCH(QString, summary);
        QFETCH(QString, firstRow);
        QFETCH(QString, choices);
        QFETCH(QString, selected);
        OpenAndSort(unit);

        const QList<ShownDialog> boxes = ui_.dialogs->MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, boxTitle);
        QCOMPARE(Pane()->isHidden(), summary.isEmpty());
        if (summary.isEmpty()) {
            return;
        }
        QCOMPARE(Pane()->Summary->text(), summary);
        QStringList shown;
        if (!Pane()->SafeSortButton->isHidden()) {
            shown.append(QStringLiteral("safe order"));
        }
        if (!Pane()->BlankLinesButton->isHidden()) {
            shown.append(QStringLiteral("blank lines"));
        }
        QCOMPARE(shown.join(QLatin1Char(',')), choices);
        QCOMPARE(PaneRow(Pane(), 0), firstRow);
        // The whole text of the current row, wrapped, below the rows.
        QCOMPARE(Pane()->Detail->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(Pane()->Detail->toPlainText().endsWith(firstRow.section(QStringLiteral(" | "), 2)));
        // At the window's width a finding's text shows whole, with nothing to scroll.
        QTRY_COMPARE(Pane()->Detail->verticalScrollBar()->maximum(), 0);

        ui_.window->ListBox3->SelectRow(0);
        Pane()->List->setFocus();
        QTest::keyClick(Pane()->List, Qt::Key_Return);
        QCOMPARE(Selected(), selected);
        QCOMPARE(ui_.dialogs->MessageBoxes().size(), 1);

        // A new file puts the pane away; Close does too.
        ui_.dialogs->openAnswers.append(Path(QStringLiteral("Unit.pas")));
        ui_.window->Open1Click();
        QVERIFY(Pane()->isHidden());
        QCOMPARE(Pane()->RowCount(), 0);
        ui_.window->Sort1Click();
        QVERIFY(!Pane()->isHidden());
        ui_.window->Close1Click();
        QVERIFY(Pane()->isHidden());
    }

    // A double click chooses a row as Enter does; the detail line follows the current row.
    void doubleClickChoosesARow() {
        OpenAndSort(kTwoNames);
        QCOMPARE(Pane()->RowCount(), 2);
        QTreeView* list = Pane()->List;
        const QModelIndex index = list->model()->index(1, 2);
        QTRY_VERIFY(list->visualRect(index).height() > 0);
        const QRect second = list->visualRect(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(Pane()->Detail->toPlainText().contains(QStringLiteral("\"Yeti\"")));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(Selected(), QStringLiteral("source 18, sorted 8, the same line"));
    }

    // From the sorted list, Tab reaches the pane's choice and then its rows.
    void tabReachesThePane() {
        OpenAndSort(QLines(kelvane::test::kCallsBelow));
        ui_.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(ui_.window.get()));
        ui_.window->ListBox3->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Pane()->SafeSortButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Pane()->List);
    }

    // The choice after warnings sorts again, writing the order that keeps what the compiler
    // sees: Zeta stays above Alpha, which calls it, and nothing is left to warn of. Enter
    // presses the focused button.
    void safeSortFromThePaneWritesTheSafeOrder() {
        const QStringList unit = QLines(kelvane::test::kCallsBelow);
        OpenAndSort(unit);
        QVERIFY(!Pane()->SafeSortButton->isHidden());
        Pane()->SafeSortButton->setFocus();
        QTest::keyClick(Pane()->SafeSortButton, Qt::Key_Return);

        QCOMPARE(ui_.dialogs->MessageBoxes().size(), 2);
        QCOMPARE(ui_.dialogs->MessageBoxes().last().title, QStringLiteral("Information"));
        QCOMPARE(ReadFile(Path(QStringLiteral("Unit.pas - sorted"))), CrLfLines(unit));
        QCOMPARE(Rows(ui_.window->ListBox2),
                 QStringList({". function Zeta 6 10 6", ". function Alpha 11 15 11"}));
        QVERIFY(Pane()->isHidden());
    }

    // A refusal that empty lines mend: the first Sort keeps its own message; the choice adds
    // the lines to the source list, which shows them, and sorts the mended text.
    void addingTheMissingBlankLinesSortsTheMendedText() {
        const QStringList unit = {"unit Notes;",
                                  "",
                                  "interface",
                                  "",
                                  "implementation",
                                  "",
                                  "{ TMemoView }",
                                  "",
                                  "procedure TMemoView.Show;",
                                  "begin",
                                  "end;",
                                  "procedure TMemoView.Clear;",
                                  "begin",
                                  "end;",
                                  "",
                                  "procedure TMemoView.Hide;",
                                  "begin",
                                  "end;",
                                  "// done",
                                  "end."};
        OpenAndSort(unit);
        QCOMPARE(ui_.dialogs->MessageBoxes().size(), 1);
        QCOMPARE(ui_.dialogs->MessageBoxes().first().title, QStringLiteral("Error"));
        QVERIFY(!Pane()->BlankLinesButton->isHidden());
        QCOMPARE(Pane()->BlankLinesButton->text(),
                 QStringLiteral("Add the 2 missing blank lines and sort again"));

        Pane()->BlankLinesButton->click();
        QCOMPARE(ui_.dialogs->MessageBoxes().size(), 2);
        QCOMPARE(ui_.dialogs->MessageBoxes().last().title, QStringLiteral("Information"));
        QStringList mended = unit;
        mended.insert(19, QString());
        mended.insert(11, QString());
        QCOMPARE(Rows(ui_.window->ListBox1), mended);
        QCOMPARE(ui_.window->Label1->text(), QStringLiteral("Pre-sorted line count - 22"));
        const QStringList sorted = {"unit Notes;",
                                    "",
                                    "interface",
                                    "",
                                    "implementation",
                                    "",
                                    "{ TMemoView }",
                                    "",
                                    "procedure TMemoView.Clear;",
                                    "begin",
                                    "end;",
                                    "",
                                    "procedure TMemoView.Hide;",
                                    "begin",
                                    "end;",
                                    "// done",
                                    "",
                                    "procedure TMemoView.Show;",
                                    "begin",
                                    "end;",
                                    "",
                                    "end."};
        QCOMPARE(ReadFile(Path(QStringLiteral("Unit.pas - sorted"))), CrLfLines(sorted));
        QCOMPARE(Pane()->Summary->text(),
                 QStringLiteral("2 blank lines added before the sorted file was written"));
        QCOMPARE(Pane()->RowCount(), 2);
        QCOMPARE(PaneRow(Pane(), 0), QStringLiteral("note | 11 | a blank line was added here"));
        QCOMPARE(PaneRow(Pane(), 1), QStringLiteral("note | 20 | a blank line was added here"));
        QVERIFY(Pane()->BlankLinesButton->isHidden());
    }

    // Its initialization line reads like a header without a name to the search for the
    // causes of a refusal: a failed write must not send the user looking there.
    void sortThatCannotWriteTellsNothingOfTheText() {
        const QString path = Path(QStringLiteral("Unit.pas"));
        QVERIFY(QDir().mkdir(path + QStringLiteral(" - sorted")));
        OpenAndSort({"unit U;", "", "interface", "", "implementation", "", "procedure B;", "begin",
                     "end;", "", "procedure A;", "begin", "end;", "", "initialization // set up",
                     "  B;", "", "end."});

        const QList<ShownDialog> boxes = ui_.dialogs->MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes.first().text.startsWith(QStringLiteral("Cannot create file")));
        QVERIFY(Pane()->isHidden());
    }

    // A NUL byte neither cuts the file short in the source pane nor lets the Sort go on with
    // what stands before it: the Sort refuses, and the note names the NUL's line.
    void aFileHoldingANulByteIsShownWholeAndRefused() {
        std::vector<std::string> unit = kelvane::test::kShapes;
        unit[6] = std::string("procedure TSquare.Dr\0aw;", 24);
        const QString path = Path(QStringLiteral("Unit.pas"));
        WriteFile(path, CrLfLines(QLines(unit)));
        ui_.dialogs->openAnswers.append(path);
        ui_.window->Open1Click();
        QCOMPARE(ui_.window->Label1->text(), QStringLiteral("Pre-sorted line count - 20"));
        QCOMPARE(Rows(ui_.window->ListBox1).last(), QStringLiteral("end."));
        ui_.window->Sort1Click();

        const QList<ShownDialog> boxes = ui_.dialogs->MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Error"));
        QCOMPARE(boxes.first().text, QStringLiteral("The input file holds a NUL byte,\nthe output "
                                                    "file will not be written out."));
        QCOMPARE(ui_.window->ListBox2->model()->rowCount(), 0);
        QVERIFY(!QFile::exists(path + QStringLiteral(" - sorted")));
        QCOMPARE(Pane()->RowCount(), 1);
        QCOMPARE(PaneRow(Pane(), 0), QStringLiteral("note | 6 | holds a NUL byte: not a text file "
                                                    "Kelvane can sort without losing what "
                                                    "follows"));
        QVERIFY(Pane()->BlankLinesButton->isHidden());
    }
};

QTEST_MAIN(TestFindingsPane)
#include "FindingsPaneTest.moc"
