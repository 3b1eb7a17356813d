#pragma once

namespace kelvane::ui {

/// What the whole program shares, set once the application object exists: one font for
/// the windows, menus, message boxes and dialogs, and no settings file written by the
/// toolkit on the program's behalf.
void SetUpApplication();

} // namespace kelvane::ui
