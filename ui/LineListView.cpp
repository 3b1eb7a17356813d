#include "LineListView.h"

#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace kelvane::ui {

LineListView::LineListView(QWidget* parent) : QAbstractItemView(parent) {
    setItemDelegate(new QStyledItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void LineListView::SetItemHeight(int height) {
    itemHeight_ = std::max(1, height);
    updateGeometries();
    viewport()->update();
}

int LineListView::RowCount() const {
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int LineListView::FullRows() const {
    return std::max(1, viewport()->height() / itemHeight_);
}

int LineListView::RowAt(int y) const {
    return y < 0 ? -1 : verticalScrollBar()->value() + y / itemHeight_;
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
    if (RowCount() == 0) {
        return -1;
    }
    return indexAt(QPoint(1, 1)).row();
}

void LineListView::SetTopRow(int row) {
    if (RowCount() == 0) {
        return;
    }
    // The scroll bar's value is the top row; its range stops at the row that leaves the
    // last row at the bottom.
    verticalScrollBar()->setValue(std::max(row, 0));
}

QRect LineListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) {
        return {};
    }
    const int top = (index.row() - verticalScrollBar()->value()) * itemHeight_;
    return {-horizontalOffset(), top, std::max(viewport()->width(), contentWidth_), itemHeight_};
}

void LineListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) {
        return;
    }
    const int row = index.row();
    const int top = verticalScrollBar()->value();
    const int rows = FullRows();
    int wanted = top;
    switch (hint) {
    case EnsureVisible:
        if (row < top) {
            wanted = row;
        } else if (row >= top + rows) {
            wanted = row - rows + 1;
        }
        break;
    case PositionAtTop:
        wanted = row;
        break;
    case PositionAtBottom:
        wanted = row - rows + 1;
        break;
    case PositionAtCenter:
        wanted = row - (rows - 1) / 2;
        break;
    }
    verticalScrollBar()->setValue(std::max(wanted, 0));
}

QModelIndex LineListView::indexAt(const QPoint& point) const {
    if (model() == nullptr || point.x() < 0 || point.x() >= viewport()->width()) {
        return {};
    }
    const int row = RowAt(point.y());
    return row >= 0 && row < RowCount() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

void LineListView::reset() {
    QAbstractItemView::reset();
    selectedRow_ = -1;
    contentWidth_ = 0;
    updateGeometries();
}

QModelIndex LineListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int count = RowCount();
    if (count == 0) {
        return {};
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        return model()->index(0, 0, rootIndex());
    }
    int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    // A page key keeps one row of the old page in view, as a list box does.
    case MovePageUp:
        row -= std::max(FullRows() - 1, 1);
        break;
    case MovePageDown:
        row += std::max(FullRows() - 1, 1);
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return model()->index(std::clamp(row, 0, count - 1), 0, rootIndex());
}

int LineListView::horizontalOffset() const {
    return horizontalScrollBar()->value();
}

int LineListView::verticalOffset() const {
    return verticalScrollBar()->value() * itemHeight_;
}

bool LineListView::isIndexHidden(const QModelIndex&) const {
    return false;
}

void LineListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (selectionModel() == nullptr) {
        return;
    }
    QItemSelection selection;
    const QRect area = rect.normalized().intersected(viewport()->rect());
    const int count = RowCount();
    if (!area.isEmpty() && count > 0) {
        const int first = std::max(RowAt(area.top()), 0);
        const int last = std::min(RowAt(area.bottom()), count - 1);
        if (first <= last) {
            selection.select(model()->index(first, 0, rootIndex()),
                             model()->index(last, 0, rootIndex()));
        }
    }
    selectionModel()->select(selection, command);
}

QRegion LineListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const int top = verticalScrollBar()->value();
    const int bottom = top + FullRows();
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex()) {
            continue;
        }
        const int first = std::max(range.top(), top);
        const int last = std::min(range.bottom(), bottom);
        if (first <= last) {
            region += QRect(0, (first - top) * itemHeight_, viewport()->width(),
                            (last - first + 1) * itemHeight_);
        }
    }
    return region;
}

void LineListView::scrollContentsBy(int dx, int dy) {
    // The vertical scroll bar counts rows, the horizontal one pixels; the viewport moves
    // by pixels.
    QAbstractItemView::scrollContentsBy(dx, dy * itemHeight_);
}

void LineListView::paintEvent(QPaintEvent* event) {
    const int count = RowCount();
    if (count == 0) {
        return;
    }
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect area = event->rect();
    const int first = std::max(RowAt(area.top()), 0);
    const int last = std::min(RowAt(area.bottom()), count - 1);
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus() && current.isValid();
    const QStyleOptionViewItem base = option;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option = base;
        option.rect = visualRect(index);
        if (selectionModel() != nullptr && selectionModel()->isSelected(index)) {
            option.state |= QStyle::State_Selected;
        }
        if (focused && index == current) {
            option.state |= QStyle::State_HasFocus;
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
        NoteRowWidth(RowWidth(index));
    }
}

void LineListView::mousePressEvent(QMouseEvent* event) {
    // A click below the last row, where no row is, leaves the selected one selected, as in
    // a list box.
    if (!indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QAbstractItemView::mousePressEvent(event);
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
    return QAbstractItemView::viewportEvent(event);
}

void LineListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    NoteSelection();
}

void LineListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    NoteSelection();
}

void LineListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    viewport()->update();
}

void LineListView::updateGeometries() {
    const int count = RowCount();
    const int rows = FullRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setRange(0, std::max(count - rows, 0));
    // A character's width: the design font reports an average width of hundreds of pixels.
    horizontalScrollBar()->setSingleStep(
        std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('x'))));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(contentWidth_ - viewport()->width(), 0));
    QAbstractItemView::updateGeometries();
    KeepSelectedRowInView();
}

// The rows in view lose their bottom ones when the list gets shorter: when the horizontal
// scroll bar comes with a long line first drawn, or when the pane shrinks. A selected row
// that was in view is kept in view.
void LineListView::KeepSelectedRowInView() {
    const int selected = SelectedRow();
    const int top = verticalScrollBar()->value();
    const int rows = FullRows();
    const int rowsBefore = std::exchange(rowsInView_, rows);
    if (selected >= top + rows && selected < top + rowsBefore) {
        verticalScrollBar()->setValue(selected - rows + 1);
    }
}

int LineListView::RowWidth(const QModelIndex& index) const {
    // The text's advance and the margin the style leaves on either side of an item's text:
    // far cheaper than the delegate's size hint, which lays the text out again.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(index.data().toString()) + 2 * margin;
}

void LineListView::NoteRowWidth(int width) {
    if (width <= contentWidth_) {
        return;
    }
    contentWidth_ = width;
    // The scroll range is not changed while the list is being drawn: a scroll bar that
    // appears resizes the viewport under the painter.
    if (!rangeUpdateQueued_) {
        rangeUpdateQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                rangeUpdateQueued_ = false;
                updateGeometries();
            },
            Qt::QueuedConnection);
    }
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
