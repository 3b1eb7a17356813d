#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kelvane::ui::win32 {

/// The About window, modal over owner: the version line above the memo's lines and an OK
/// button.
void ShowAboutWindow(HWND owner, HFONT font, const std::string& versionLine,
                     const std::vector<std::string>& lines);

/// The Help window, modal over owner: the lines in a memo and a Close button.
void ShowHelpWindow(HWND owner, HFONT font, const std::vector<std::string>& lines);

/// Pixels for a length laid out at 96 dots per inch, on this screen.
int Scaled(int designPixels);

} // namespace kelvane::ui::win32
