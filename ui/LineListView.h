#pragma once

#include <QAbstractItemView>

namespace kelvane::ui {

/// A list box over a LineList model: rows of one fixed height, drawn by one delegate, one
/// selected row, and the list's own hint (its tool tip) shown wherever the pointer rests,
/// rather than a tip per row. Every row's place follows from its number, so the view keeps
/// nothing per row and lays out a million lines as fast as ten.
class LineListView : public QAbstractItemView {
    Q_OBJECT

public:
    explicit LineListView(QWidget* parent = nullptr);

    /// Rows are this many pixels high unless SetItemHeight says otherwise, whatever the font.
    static constexpr int kItemHeight = 13;

    void SetItemHeight(int height);
    int ItemHeight() const { return itemHeight_; }
    /// How wide the widest line drawn since the list was last reset is, in pixels. The list
    /// scrolls sideways by as much as this is wider than the list: a line is measured when
    /// it comes into view, since measuring every line would cost more than the whole Sort.
    int ContentWidth() const { return contentWidth_; }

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

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

signals:
    /// The user changed the selection, with the mouse or the keyboard.
    void UserSelected();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void updateGeometries() override;

private:
    int RowCount() const;
    /// Rows that fit whole into the viewport, at least one.
    int FullRows() const;
    int RowAt(int y) const;
    void NoteSelection();
    void KeepSelectedRowInView();
    /// Widens the content to a drawn row's width; the scroll range follows after painting.
    void NoteRowWidth(int width);
    int RowWidth(const QModelIndex& index) const;

    int itemHeight_ = kItemHeight;
    int contentWidth_ = 0;
    int rowsInView_ = 0; // whole rows in view when the geometry was last worked out
    bool rangeUpdateQueued_ = false;
    int selectedRow_ = -1;
    bool programSelecting_ = false;
    bool showHint_ = false;
};

} // namespace kelvane::ui
