#include "PaneAnchors.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace kelvane::ui {
namespace {

// One axis of a control: where it starts and how long it is, given how much the pane grew.
// A control that does not stretch keeps the length it has now (a label sized to its text).
void Follow(int& start, int& length, int current, bool nearEdge, bool farEdge, int growth) {
    if (nearEdge && farEdge) {
        length = std::max(0, length + growth);
        return;
    }
    length = current;
    if (farEdge) {
        start += growth;
    }
}

} // namespace

PaneAnchors::PaneAnchors(QWidget& pane, QSize designSize)
    : QObject(&pane), pane_(pane), designSize_(designSize) {
    pane.installEventFilter(this);
}

void PaneAnchors::Anchor(QWidget& control, int edges) {
    anchored_.push_back({&control, control.geometry(), edges});
    Place(anchored_.back(), pane_.size());
}

bool PaneAnchors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &pane_ && event->type() == QEvent::Resize) {
        for (const Anchored& anchored : anchored_) {
            Place(anchored, pane_.size());
        }
    }
    return QObject::eventFilter(watched, event);
}

void PaneAnchors::Place(const Anchored& anchored, QSize paneSize) const {
    int left = anchored.design.left();
    int width = anchored.design.width();
    int top = anchored.design.top();
    int height = anchored.design.height();
    Follow(left, width, anchored.control->width(), (anchored.edges & Left) != 0,
           (anchored.edges & Right) != 0, paneSize.width() - designSize_.width());
    Follow(top, height, anchored.control->height(), (anchored.edges & Top) != 0,
           (anchored.edges & Bottom) != 0, paneSize.height() - designSize_.height());
    anchored.control->setGeometry(left, top, width, height);
}

} // namespace kelvane::ui
