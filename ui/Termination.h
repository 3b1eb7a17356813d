#pragma once

class QWidget;

namespace kelvane::ui {

/// Closes window, as File, Exit does, when the program is asked to terminate (SIGTERM,
/// SIGINT, SIGHUP), so that a session ending or a service manager stopping the program
/// ends it cleanly. Call once, after the window is shown.
void CloseOnTerminationSignal(QWidget& window);

} // namespace kelvane::ui
