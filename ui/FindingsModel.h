#pragma once

#include "FindingsReport.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

namespace kelvane::ui {

using model::FindingRow;
using model::FindingsReport;

/// The rows of the findings pane: a warning or note mark, the line, the text. Rows are read
/// from the report as they are shown, so thousands cost no more than a few.
class FindingsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { KindColumn, LineColumn, TextColumn, ColumnCount };

    explicit FindingsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void SetRows(std::vector<FindingRow> rows);
    const FindingRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    /// A row as one line of text: its kind, its line and its whole text.
    QString RowText(int row) const;

private:
    std::vector<FindingRow> rows_;
    QIcon warningMark_;
    QIcon noteMark_;
};

} // namespace kelvane::ui
