#pragma once

#include "FindingsReport.h"

#include <QFrame>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace kelvane::ui {

using model::FindingRow;
using model::FindingsReport;

class FindingsModel;

/// The pane under the lists that tells what a Sort found, as a programmer's editor lists a
/// build's messages: a line that sums them up, the choices that deal with them, one row per
/// finding, and the whole text of the current row below the rows. Enter or a double click
/// on a row chooses it.
class FindingsPane : public QFrame {
    Q_OBJECT

public:
    explicit FindingsPane(QWidget* parent = nullptr);

    /// Shows the report, or hides the pane when it has nothing to tell.
    void Show(FindingsReport report);
    /// Empties and hides the pane.
    void Clear();
    int RowCount() const;
    /// The finding of a row, as Show was given it.
    const FindingRow& Finding(int row) const;
    /// How many blank lines the pane offers to add.
    int BlankLinesOffered() const { return blankLinesOffered_; }

    QLabel* Summary;
    QPushButton* SafeSortButton;
    QPushButton* BlankLinesButton;
    QTreeView* List;
    /// The current row's whole text, wrapped; it scrolls where the text is longer still.
    QPlainTextEdit* Detail;

signals:
    void FindingChosen(int row);
    void SafeSortChosen();
    void BlankLinesChosen();

private:
    void ShowDetail();
    void SizeColumns();

    FindingsModel* model_;
    int blankLinesOffered_ = 0;
};

} // namespace kelvane::ui
