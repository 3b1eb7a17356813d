#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace kelvane::ui {

/// Keeps the controls of a pane at their distances from the pane's edges as the pane is
/// resized, the way a form designer's anchors do. Every control keeps its distance from the
/// left and top edges; one anchored to the right or bottom edge as well stretches with the
/// pane, and one anchored to the right edge alone moves with it.
class PaneAnchors : public QObject {
    Q_OBJECT

public:
    enum Edge { Left = 1, Right = 2, Top = 4, Bottom = 8 };

    /// designSize: the pane's size while its controls stand at their design places.
    PaneAnchors(QWidget& pane, QSize designSize);

    /// Anchors control, which now stands at its design place, to edges (a mix of Edge).
    void Anchor(QWidget& control, int edges);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchored {
        QWidget* control;
        QRect design;
        int edges;
    };
    void Place(const Anchored& anchored, QSize paneSize) const;

    QWidget& pane_;
    QSize designSize_;
    std::vector<Anchored> anchored_;
};

} // namespace kelvane::ui
