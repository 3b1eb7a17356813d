#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

class QWidget;

namespace kelvane::ui {

/// Keeps the menu's shortcuts away from the controls of one window: a text box or list
/// never claims them (Ctrl+C copies nothing there), and when the menu item is disabled
/// the key does nothing at all.
class MenuShortcutGuard : public QObject {
    Q_OBJECT

public:
    /// Watches the application's events for the controls of window; window owns the guard.
    MenuShortcutGuard(QWidget* window, QList<QKeySequence> keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QList<QKeySequence> keys_;
};

} // namespace kelvane::ui
