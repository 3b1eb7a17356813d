#include "FindingsModel.h"

#include "LineText.h"

#include <QApplication>
#include <QStyle>

namespace kelvane::ui {
namespace {

QString KindText(diagnostics::Severity kind) {
    return kind == diagnostics::Severity::Warning ? QStringLiteral("warning")
                                                  : QStringLiteral("note");
}

} // namespace

FindingsModel::FindingsModel(QObject* parent)
    : QAbstractTableModel(parent),
      warningMark_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)),
      noteMark_(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation)) {}

int FindingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FindingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FindingRow& row = Row(index.row());
    switch (index.column()) {
    case KindColumn:
        if (role == Qt::DecorationRole) {
            return row.Kind == diagnostics::Severity::Warning ? warningMark_ : noteMark_;
        }
        return role == Qt::DisplayRole ? QVariant(KindText(row.Kind)) : QVariant();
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
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QString FindingsModel::RowText(int row) const {
    const FindingRow& finding = Row(row);
    return QStringLiteral("%1, line %2: %3")
        .arg(KindText(finding.Kind))
        .arg(finding.Line)
        .arg(DisplayText(finding.Text));
}

} // namespace kelvane::ui
