#pragma once

#include <QListView>

namespace kelvane::ui {

/// A list box over a LineList model: fixed row height, rows drawn by one delegate, one
/// selected row, and the list's own hint (its tool tip) shown wherever the pointer rests,
/// rather than a tip per row.
class LineListView : public QListView {
    Q_OBJECT

public:
    explicit LineListView(QWidget* parent = nullptr);

    /// Rows are this many pixels high, whatever the font.
    static constexpr int kItemHeight = 13;

    /// The selected row, or -1 when none is selected.
    int SelectedRow() const;
    /// Selects row as the program, bringing it into view; a row outside the list clears
    /// the selection. Emits no UserSelected.
    void SelectRow(int row);
    /// The first row in view, or -1 for an empty list.
    int TopRow() const;
    /// Scrolls row to the top, as far as the list can scroll; rows below 0 mean row 0.
    void SetTopRow(int row);
    /// Whether the list shows its hint as a tool tip.
    void SetShowHint(bool show) { showHint_ = show; }

    void reset() override;

signals:
    /// The user changed the selection, with the mouse or the keyboard.
    void UserSelected();

protected:
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    void NoteSelection();

    int selectedRow_ = -1;
    bool programSelecting_ = false;
    bool showHint_ = false;
};

} // namespace kelvane::ui
