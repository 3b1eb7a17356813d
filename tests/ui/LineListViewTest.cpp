// The list box the three panes use: rows placed by their number, keys, wheel and clicks.
#include "LineListView.h"
#include "LineList.h"
#include "LineListModel.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <string>

using namespace kelvane;
using namespace kelvane::ui;

class TestLineListView : public QObject {
    Q_OBJECT

private:
    LineList lines_;
    std::unique_ptr<LineListModel> model_;
    std::unique_ptr<LineListView> view_;

    void Fill(int count) {
        lines_.Clear();
        for (int i = 0; i < count; ++i) {
            lines_.Add("line " + std::to_string(i));
        }
        model_->Reset();
    }

    void Click(int row) {
        const QModelIndex index = view_->model()->index(row, 0);
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, view_->visualRect(index).center());
    }

    QString Placement() const {
        return QStringLiteral("%1/%2").arg(view_->SelectedRow()).arg(view_->TopRow());
    }

private slots:
    void init() {
        model_ = std::make_unique<LineListModel>(lines_);
        view_ = std::make_unique<LineListView>();
        view_->setModel(model_.get());
        // The source pane's size: ten whole rows in view.
        view_->setGeometry(100, 100, 370, 139);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        Fill(100);
    }

    void cleanup() {
        view_.reset();
        model_.reset();
    }

    void keysMoveTheSelectionAndKeepItInView_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("placement");
        QTest::newRow("down") << 0 << int(Qt::Key_Down) << "1/0";
        QTest::newRow("down past the bottom row") << 9 << int(Qt::Key_Down) << "10/1";
        QTest::newRow("up at the top row") << 0 << int(Qt::Key_Up) << "0/0";
        QTest::newRow("page down to the bottom row") << 0 << int(Qt::Key_PageDown) << "9/0";
        QTest::newRow("page down from the bottom row") << 9 << int(Qt::Key_PageDown) << "18/9";
        QTest::newRow("page up near the top") << 5 << int(Qt::Key_PageUp) << "0/0";
        QTest::newRow("end") << 3 << int(Qt::Key_End) << "99/90";
        QTest::newRow("home") << 3 << int(Qt::Key_Home) << "0/0";
        QTest::newRow("left and right stay") << 3 << int(Qt::Key_Right) << "3/0";
    }

    void keysMoveTheSelectionAndKeepItInView() {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(QString, placement);
        Click(start);
        QSignalSpy picked(view_.get(), &LineListView::UserSelected);
        QTest::keyClick(view_.get(), Qt::Key(key));
        QCOMPARE(Placement(), placement);
        QCOMPARE(picked.size(), view_->SelectedRow() == start ? 0 : 1);
    }

    void rowsArePlacedByTheirNumber() {
        view_->SetTopRow(40);
        QCOMPARE(view_->TopRow(), 40);
        QCOMPARE(view_->visualRect(view_->model()->index(42, 0)).top(),
                 2 * LineListView::kItemHeight);
        QCOMPARE(view_->indexAt(QPoint(5, 3 * LineListView::kItemHeight + 1)).row(), 43);
        Click(45);
        QCOMPARE(view_->SelectedRow(), 45);

        // The list scrolls no further than to leave its last row at the bottom.
        view_->SetTopRow(1000);
        QCOMPARE(view_->TopRow(), 90);
        view_->SetTopRow(-3);
        QCOMPARE(view_->TopRow(), 0);

        // A wheel notch moves three rows.
        const QPoint at(10, 10);
        QWheelEvent wheel(at, view_->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view_->viewport(), &wheel);
        QCOMPARE(view_->TopRow(), 3);
    }

    // Below the last row there is nothing to select, and the selected row stays so.
    void clickBelowTheLastRowKeepsTheSelection() {
        Fill(4);
        Click(2);
        QCOMPARE(view_->SelectedRow(), 2);
        QSignalSpy picked(view_.get(), &LineListView::UserSelected);
        QTest::mouseClick(view_->viewport(), Qt::LeftButton, {},
                          QPoint(10, 8 * LineListView::kItemHeight));
        QCOMPARE(view_->SelectedRow(), 2);
        QCOMPARE(picked.size(), 0);
    }

    // The scroll bar that a long line brings takes the bottom rows' place: the selected row
    // that stood there is scrolled up into view, above the bar.
    void theScrollBarNeverHidesTheSelectedRow() {
        Fill(100);
        lines_.Put(30, std::string(400, 'x'));
        view_->SelectRow(29);
        view_->SetTopRow(20);
        QCOMPARE(view_->TopRow(), 20);
        QTRY_VERIFY(view_->horizontalScrollBar()->isVisible());
        const QRect selected = view_->visualRect(model_->index(29, 0));
        QVERIFY2(selected.bottom() < view_->viewport()->height(),
                 qPrintable(QStringLiteral("row 29 ends at %1, the viewport at %2")
                                .arg(selected.bottom())
                                .arg(view_->viewport()->height())));
        QCOMPARE(view_->SelectedRow(), 29);
    }

    // So is the selected bottom row of a list that gets shorter.
    void aShorterListKeepsTheSelectedRowInView() {
        Fill(100);
        view_->SelectRow(29);
        view_->SetTopRow(20);
        view_->resize(view_->width(), view_->height() - 3 * LineListView::kItemHeight);
        QTRY_VERIFY(view_->visualRect(model_->index(29, 0)).bottom() < view_->viewport()->height());
        QCOMPARE(view_->TopRow(), 23);
    }

    void rowsAddedCanBeScrolledToAtOnce() {
        // The index pane scrolls as entries arrive, before any event has run.
        Fill(5);
        for (int i = 0; i < 50; ++i) {
            lines_.Add("entry " + std::to_string(i));
        }
        model_->SyncAdded();
        view_->SetTopRow(40);
        QCOMPARE(view_->TopRow(), 40);
        QCOMPARE(view_->verticalScrollBar()->maximum(), 45);

        // Emptied, the list shows nothing and has nothing to scroll.
        lines_.Clear();
        model_->Reset();
        QCOMPARE(view_->TopRow(), -1);
        QCOMPARE(view_->verticalScrollBar()->maximum(), 0);
    }

    void longLinesScrollSideways() {
        const std::string code(40, 'x');
        const std::string wide = "  Result := " + code + code + code + ";";
        Fill(3);
        QCOMPARE(view_->horizontalScrollBar()->maximum(), 0);

        // A long line comes into view: once drawn, the list scrolls sideways.
        lines_.Add(wide);
        model_->SyncAdded();
        const int textWidth = view_->fontMetrics().horizontalAdvance(QString::fromStdString(wide));
        QTRY_VERIFY(view_->ContentWidth() >= textWidth);
        QTRY_VERIFY(view_->horizontalScrollBar()->isVisible());
        QCOMPARE(view_->horizontalScrollBar()->maximum(),
                 view_->ContentWidth() - view_->viewport()->width());

        // Scrolled to the end, the line's end is in view and the rows move with it.
        view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->maximum());
        const QRect row = view_->visualRect(model_->index(3, 0));
        QCOMPARE(row.left(), -view_->horizontalScrollBar()->maximum());
        QVERIFY(row.right() < view_->viewport()->width() + 1);
        QCOMPARE(view_->indexAt(QPoint(5, row.center().y())).row(), 3);

        // A long line below the rows in view counts once it is scrolled into view.
        Fill(100);
        lines_.Put(60, wide);
        QTest::qWait(50);
        QVERIFY(view_->ContentWidth() < textWidth);
        view_->SetTopRow(55);
        QTRY_VERIFY(view_->ContentWidth() >= textWidth);
        QTRY_VERIFY(view_->horizontalScrollBar()->maximum() > 0);

        // Emptied, nothing is left to scroll sideways.
        lines_.Clear();
        model_->Reset();
        QCOMPARE(view_->horizontalScrollBar()->maximum(), 0);
        QTRY_VERIFY(!view_->horizontalScrollBar()->isVisible());
    }
};

QTEST_MAIN(TestLineListView)
#include "LineListViewTest.moc"
