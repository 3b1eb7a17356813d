#include "LineListView.h"

#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace kelvane::ui {
namespace {

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), LineListView::kItemHeight};
    }
};

} // namespace

LineListView::LineListView(QWidget* parent) : QListView(parent) {
    setItemDelegate(new FixedHeightDelegate(this));
    // One row height for all rows lets the view lay out a million lines without asking
    // for each row's size.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

int LineListView::SelectedRow() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || selectionModel() == nullptr ||
        !selectionModel()->isSelected(current)) {
        return -1;
    }
    return current.row();
}

void LineListView::SelectRow(int row) {
    programSelecting_ = true;
    const QModelIndex target = model() != nullptr ? model()->index(row, 0) : QModelIndex();
    if (target.isValid()) {
        setCurrentIndex(target);
        scrollTo(target, QAbstractItemView::EnsureVisible);
    } else if (selectionModel() != nullptr) {
        selectionModel()->clear();
    }
    programSelecting_ = false;
}

int LineListView::TopRow() const {
    if (model() == nullptr || model()->rowCount() == 0) {
        return -1;
    }
    return indexAt(QPoint(1, 1)).row();
}

void LineListView::SetTopRow(int row) {
    if (model() == nullptr || model()->rowCount() == 0) {
        return;
    }
    // Per-item scrolling makes the scroll bar's value the top row; its range stops at the
    // row that leaves the last row at the bottom.
    verticalScrollBar()->setValue(std::max(row, 0));
}

bool LineListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (showHint_ && !toolTip().isEmpty()) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), toolTip(), this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

void LineListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    NoteSelection();
}

void LineListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    QListView::selectionChanged(selected, deselected);
    NoteSelection();
}

void LineListView::reset() {
    QListView::reset();
    selectedRow_ = -1;
}

void LineListView::NoteSelection() {
    // A mouse press makes the row current before it selects it, a key selects before it
    // moves the current row, and focus makes a row current without selecting it: the
    // selected row itself tells when the user has picked another one.
    const int row = SelectedRow();
    if (row == selectedRow_) {
        return;
    }
    selectedRow_ = row;
    if (!programSelecting_ && row >= 0) {
        emit UserSelected();
    }
}

} // namespace kelvane::ui
