/*
 * Serves a flat table of findings to a Qt item view out of a vector the model holds by value.
 * SetRows replaces the whole vector inside a model reset; from then on the view pulls icons,
 * alignment and text through data(), cell by cell and role by role. RowText turns the same row
 * into one line for use outside the table.
 */
#include "FindingsModel.h"

#include "LineText.h"
#include "WindowTexts.h"

#include <QApplication>
#include <QStyle>

namespace kelvane::ui {

FindingsModel::FindingsModel(QObject* parent)
    : QAbstractTableModel(parent),
      warningMark_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)),
      noteMark_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation)) {}

int FindingsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent means the view asks for a row's children: a table has none, and answering
    // with the full count would nest the list under every row.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
    // Row() indexes the vector unchecked, so the upper bound is tested here first; isValid()
    // already rules out negative rows.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FindingRow& row = Row(index.row());
    switch (index.column()) {
    case KindColumn:
        if (role == Qt::DecorationRole) {
            return row.Kind == diagnostics::Severity::Warning ? warningMark_ : noteMark_;
        }
        return role == Qt::DisplayRole
                   ? QVariant(QString::fromLatin1(model::FindingKindText(row.Kind)))
                   : QVariant();
    case LineColumn:
        if (role == Qt::TextAlignmentRole) {
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        }
        return role == Qt::DisplayRole ? QVariant(row.Line) : QVariant();
    case TextColumn:
        // The whole text in the tip as well, for a row cut at the pane's edge.
        return role == Qt::DisplayRole || role == Qt::ToolTipRole ? QVariant(DisplayText(row.Text))
                                                                  : QVariant();
    default:
        return {};
    }
}

QVariant FindingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case KindColumn:
        return QStringLiteral("Kind");
    case LineColumn:
        return QStringLiteral("Line");
    case TextColumn:
        return QStringLiteral("Finding");
    default:
        return {};
    }
}

void FindingsModel::SetRows(std::vector<FindingRow> rows) {
    // A reset makes attached views drop their indexes, selection and current row, so the caller
    // has to choose a current row again.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// Row must lie between 0 and rowCount() - 1; nothing checks it on the way to the vector.
QString FindingsModel::RowText(int row) const {
    return DisplayText(model::FindingText(Row(row)));
}

} // namespace kelvane::ui
