#include "ApplicationSetup.h"

#include "FormFont.h"

#include <QApplication>

namespace kelvane::ui {

void SetUpApplication() {
    // Menus, message boxes and the open dialog take the application's font, not the main
    // window's.
    QApplication::setFont(FormFont());
}

} // namespace kelvane::ui
