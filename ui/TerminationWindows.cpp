#include "Termination.h"

namespace kelvane::ui {

// A window program on Windows is asked to end through its window's messages (a session
// ending, the task manager's End task), which Qt turns into the window's close event, as
// File, Exit does; there are no signals to turn into one.
void CloseOnTerminationSignal(QWidget& /*window*/) {}

} // namespace kelvane::ui
