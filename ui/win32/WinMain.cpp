// The program's entry on Windows: the main window and its message loop.
#include "MainWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    kelvane::ui::win32::MainWindow window(instance);
    return window.Run(showCommand);
}
