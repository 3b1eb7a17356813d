#include "MenuShortcutGuard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kelvane::ui {

MenuShortcutGuard::MenuShortcutGuard(QWidget* window, QList<QKeySequence> keys)
    : QObject(window), window_(window), keys_(std::move(keys)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool MenuShortcutGuard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
        type != QEvent::KeyRelease) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != window_) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!keys_.contains(QKeySequence(key->keyCombination()))) {
        return false;
    }
    // Swallowing the override leaves it unaccepted, so the shortcut map still fires an
    // enabled item. A key press only arrives when no enabled item took the shortcut.
    return true;
}

} // namespace kelvane::ui
