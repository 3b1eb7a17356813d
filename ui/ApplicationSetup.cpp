#include "ApplicationSetup.h"

#include "FormFont.h"

#include <QApplication>
#include <QProcess>
#include <QSettings>

namespace kelvane::ui {

void SetUpApplication() {
    // Menus, message boxes and the open dialog take the application's font, not the main
    // window's.
    QApplication::setFont(FormFont());
    // The open dialog keeps its history and view in the user's settings, read when it is
    // made and written when it goes. The program keeps no settings: a folder that cannot
    // exist leaves nothing to read and nowhere to write.
    const QString nowhere = QProcess::nullDevice();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

} // namespace kelvane::ui
