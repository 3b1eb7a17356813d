#include "KeyRouting.h"

namespace kelvane::ui::win32 {
namespace {

bool Held(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

bool IsPushButton(HWND control) {
    wchar_t name[16] = {};
    if (control == nullptr || GetClassNameW(control, name, 16) == 0 ||
        lstrcmpiW(name, L"Button") != 0) {
        return false;
    }
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

} // namespace

bool RouteKey(const MSG& msg, HWND top) {
    if (msg.message != WM_KEYDOWN || (msg.hwnd != top && !IsChild(top, msg.hwnd))) {
        return false;
    }
    const HWND focus = GetFocus();
    switch (msg.wParam) {
    case VK_TAB: {
        if (Held(VK_CONTROL) || Held(VK_MENU)) {
            return false;
        }
        const HWND from = focus != nullptr && IsChild(top, focus) ? focus : nullptr;
        const HWND next = GetNextDlgTabItem(top, from, Held(VK_SHIFT));
        if (next != nullptr) {
            SetFocus(next);
        }
        return true;
    }
    case VK_RETURN:
        if (IsPushButton(focus) && IsChild(top, focus)) {
            SendMessageW(focus, BM_CLICK, 0, 0);
            return true;
        }
        return false;
    case VK_ESCAPE:
        return true;
    default:
        return false;
    }
}

} // namespace kelvane::ui::win32
