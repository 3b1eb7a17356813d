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
QStringList FailingLayout() {
    QStringList lines;
    for (const std::string& line : kelvane::test::kFailingLayout) {
        lines.append(QString::fromStdString(line));
    }
    return lines;
}

const QStringList kFailingLayout = FailingLayout();

void ClickRow(LineListView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

} // namespace

class TestUnitBrowsing : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<DialogRecorder> dialogs_;
    std::unique_ptr<TfrmKelvane> window_;

    void OpenAndSort(const QString& path) {
        dialogs_->openAnswers.append(path);
        window_->Open1Click();
        window_->Sort1Click();
    }

    QString Placement() const {
        return QStringLiteral("source %1/%2 sorted %3/%4")
            .arg(window_->ListBox1->SelectedRow())
            .arg(window_->ListBox1->TopRow())
            .arg(window_->ListBox3->SelectedRow())
            .arg(window_->ListBox3->TopRow());
    }

    QStringList ViewerLines() const {
        const QString text = window_->Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        dialogs_ = std::make_unique<DialogRecorder>();
        window_ = std::make_unique<TfrmKelvane>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() {
        window_.reset();
        dialogs_.reset();
        folder_.reset();
    }

    void indexClickShowsTheUnitInBothLists_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("placement");
        // Each list shows ten full rows of twenty, so no top row passes 10.
        QTest::newRow(". function Area 10 13 6") << 0 << "source 10/7 sorted 6/3";
        QTest::newRow("TCircle constructor Create 14 18 10") << 1 << "source 14/10 sorted 10/7";
        QTest::newRow("TSquare procedure Draw 6 9 15") << 2 << "source 6/3 sorted 15/10";
    }

    void indexClickShowsTheUnitInBothLists() {
        QFETCH(int, entry);
        QFETCH(QString, placement);
        const QString shapes = folder_->filePath(QStringLiteral("Shapes.pas"));
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_SAMPLES_DIR "/Shapes.pas"), shapes));
        OpenAndSort(shapes);
        ClickRow(window_->ListBox2, entry);
        QCOMPARE(Placement(), placement);
        // Selections the program makes leave the hints alone, and the viewer stays hidden.
        QCOMPARE(window_->ListBox1->toolTip(), QString());
        QCOMPARE(window_->ListBox3->toolTip(), QString());
        QVERIFY(window_->Memo1->isHidden());
    }

    void arrowKeysBrowseEntryAfterEntry() {
        const QString shapes = folder_->filePath(QStringLiteral("Shapes.pas"));
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_SAMPLES_DIR "/Shapes.pas"), shapes));
        OpenAndSort(shapes);
        ClickRow(window_->ListBox2, 0);
        QTest::keyClick(window_->ListBox2, Qt::Key_Down);
        QCOMPARE(Placement(), QStringLiteral("source 14/10 sorted 10/7"));
        QTest::keyClick(window_->ListBox2, Qt::Key_Down);
        QCOMPARE(Placement(), QStringLiteral("source 6/3 sorted 15/10"));
    }

    void lineClickShowsItsNumberAsTheHint() {
        const QString shapes = folder_->filePath(QStringLiteral("Shapes.pas"));
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_SAMPLES_DIR "/Shapes.pas"), shapes));
        OpenAndSort(shapes);
        ClickRow(window_->ListBox1, 0);
        QCOMPARE(window_->ListBox1->toolTip(), QStringLiteral("0"));
        ClickRow(window_->ListBox3, 19);
        QCOMPARE(window_->ListBox3->toolTip(), QStringLiteral("19"));
        QTest::keyClick(window_->ListBox3, Qt::Key_Up);
        QCOMPARE(window_->ListBox3->toolTip(), QStringLiteral("18"));
        QCOMPARE(window_->ListBox1->toolTip(), QStringLiteral("0"));
        QCOMPARE(window_->ListBox2->toolTip(), QString());

        // The hint pops up over any row of the list, not only over the line it names.
        const QPoint over(5, 5);
        QHelpEvent help(QEvent::ToolTip, over, window_->ListBox3->viewport()->mapToGlobal(over));
        QApplication::sendEvent(window_->ListBox3->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("18"));
    }

    void failedCheckBringsUpTheUnitViewerAfterTheErrorBox() {
        const QString path = folder_->filePath(QStringLiteral("Shapes.pas"));
        WriteFile(path, CrLfLines(kFailingLayout));
        bool viewerHiddenDuringBox = false;
        dialogs_->whileShown = [&](QDialog&) {
            viewerHiddenDuringBox = window_->Memo1->isHidden();
        };
        OpenAndSort(path);

        const QList<ShownDialog> boxes = dialogs_->MessageBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Error"));
        QCOMPARE(boxes.first().icon, QMessageBox::Critical);
        QCOMPARE(boxes.first().text,
                 QStringLiteral("The input and sorted file sizes are not the same,\n"
                                "the output file will not be written out.\n"
                                "The sorted file has 18 lines,\nThe input file has 16 lines,\n"
                                "The sorted file has 159 bytes,\nThe input file has 145 bytes,"));
        QVERIFY(viewerHiddenDuringBox);
        QVERIFY(!window_->Memo1->isHidden());
        QCOMPARE(ViewerLines(), QStringList());
        QVERIFY(!QFile::exists(path + QStringLiteral(" - sorted")));

        // Area runs from 6 to 14; Draw's last line lies above its first, so it shows nothing.
        ClickRow(window_->ListBox2, 0);
        QCOMPARE(ViewerLines(), kFailingLayout.mid(6, 9));
        ClickRow(window_->ListBox2, 1);
        QCOMPARE(window_->ListBox1->SelectedRow(), 8);
        QCOMPARE(window_->ListBox3->SelectedRow(), 17);
        QCOMPARE(ViewerLines(), QStringList());

        // Open and Close leave the viewer as it is.
        ClickRow(window_->ListBox2, 0);
        window_->Close1Click();
        QVERIFY(!window_->Memo1->isHidden());
        QCOMPARE(ViewerLines(), kFailingLayout.mid(6, 9));
    }

    void ctrlCInTheUnitViewerClosesTheFile() {
        const QString path = folder_->filePath(QStringLiteral("Shapes.pas"));
        WriteFile(path, CrLfLines(kFailingLayout));
        OpenAndSort(path);
        ClickRow(window_->ListBox2, 0);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->Memo1->setFocus();
        window_->Memo1->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("before"));

        QTest::keyClick(window_->Memo1, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!window_->Close1->isEnabled());
        QCOMPARE(window_->ListBox1->model()->rowCount(), 0);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        // With Close disabled the key still copies nothing.
        QTest::keyClick(window_->Memo1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(ViewerLines(), kFailingLayout.mid(6, 9));
    }

    void entryWithoutSortedLineReportsTheConversionError() {
        // A header with nothing after its keyword leaves the unit name, and with it field 4,
        // empty: assembly stops there and the entries stay without field 6.
        const QString path = folder_->filePath(QStringLiteral("Broken.pas"));
        WriteFile(path, CrLfLines({"unit Broken;", "", "implementation", "", "procedure X;",
                                   "begin", "end;", "", "procedure ", "", "end."}));
        OpenAndSort(path);
        QCOMPARE(dialogs_->MessageBoxes().size(), 1);
        QCOMPARE(dialogs_->MessageBoxes().last().text,
                 QStringLiteral("'' is not a valid integer value."));
        ClickRow(window_->ListBox2, 1);
        QCOMPARE(dialogs_->MessageBoxes().size(), 2);
        QCOMPARE(dialogs_->MessageBoxes().last().title, ApplicationTitle());
        QCOMPARE(dialogs_->MessageBoxes().last().text,
                 QStringLiteral("'' is not a valid integer value."));
        QCOMPARE(window_->ListBox1->SelectedRow(), 4);
    }
};

QTEST_MAIN(TestUnitBrowsing)
#include "UnitBrowsingTest.moc"
