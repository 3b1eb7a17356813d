/*
 * Presents a line list that changes on its own to a Qt view. The view knows only rows_, which
 * Reset and SyncAdded bring up to date between the begin and end calls Qt requires. The list is
 * held by reference and must outlive the model's use.
 */
#include "LineListModel.h"

#include "LineText.h"

namespace kelvane::ui {

LineListModel::LineListModel(const LineList& lines, QObject* parent)
    : QAbstractListModel(parent), lines_(lines), rows_(lines.Count()) {}

int LineListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant LineListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0) {
        return {};
    }
    const int row = index.row();
    if (row < 0 || row >= rows_ || row >= lines_.Count()) {
        return {};
    }
    return DisplayText(lines_.View(row));
}

void LineListModel::Reset() {
    beginResetModel();
    rows_ = lines_.Count();
    endResetModel();
}

void LineListModel::SyncAdded() {
    const int count = lines_.Count();
    // Fewer lines than shown cannot be an insertion, so the view starts over.
    if (count < rows_) {
        Reset();
        return;
    }
    const int shown = rows_;
    if (count == shown) {
        return;
    }
    // The last row is inclusive: going from 10 rows to 13 announces rows 10 to 12.
    beginInsertRows(QModelIndex(), shown, count - 1);
    rows_ = count;
    endInsertRows();
    if (lines_.Sorted() && shown > 0) {
        emit dataChanged(index(0), index(shown - 1), {Qt::DisplayRole});
    }
}

} // namespace kelvane::ui
