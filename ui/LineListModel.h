#pragma once

#include "LineList.h"

#include <QAbstractListModel>

namespace kelvane::ui {

/// Shows a LineList in a list view, one row per line, without an object per row.
/// The engine changes the list before the window hears of it, so the model keeps the row
/// count the view was last told and never reads past it or past the list's own count.
class LineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit LineListModel(const LineList& lines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    /// The list was replaced, emptied or reordered as a whole.
    void Reset();
    /// Lines were added since the view was last told. In sorted mode a new line can land
    /// anywhere, so the rows already shown are reported as changed as well.
    void SyncAdded();

private:
    const LineList& lines_;
    int rows_ = 0;
};

} // namespace kelvane::ui
