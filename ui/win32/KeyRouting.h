#pragma once

#include <windows.h>

namespace kelvane::ui::win32 {

/// The keys a window of controls answers itself, without the dialog manager (whose
/// multi-line edits would close the window on Esc): Tab and Shift+Tab move the focus
/// through the controls of top, Enter presses a focused push button as Space does, Alt and
/// the letter a button's caption marks presses that button, and Esc does nothing. True when the
/// message was one of those and was dealt with.
bool RouteKey(const MSG& msg, HWND top);

} // namespace kelvane::ui::win32
