#include "KeyRouting.h"

#include <algorithm>
#include <cwctype>
#include <vector>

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

// The controls Tab stops at, in the order they stand among their siblings: visible,
// enabled and marked as a tab stop. Worked out here rather than by GetNextDlgTabItem, which
// Wine answers differently when Shift+Tab wraps round from the first control.
std::vector<HWND> TabStops(HWND top) {
    std::vector<HWND> stops;
    for (HWND child = GetWindow(top, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0) {
            stops.push_back(child);
        }
    }
    return stops;
}

HWND NextTabStop(HWND top, HWND from, bool backwards) {
    const std::vector<HWND> stops = TabStops(top);
    if (stops.empty()) {
        return nullptr;
    }
    // The focus may be inside a control (a list's header): the control is the child of top
    // that holds it.
    while (from != nullptr && GetParent(from) != top) {
        from = GetParent(from);
    }
    const auto at = std::find(stops.begin(), stops.end(), from);
    if (at == stops.end()) {
        return backwards ? stops.back() : stops.front();
    }
    const std::size_t place = static_cast<std::size_t>(at - stops.begin());
    const std::size_t count = stops.size();
    return stops[backwards ? (place + count - 1) % count : (place + 1) % count];
}

// The push button of top whose caption marks letter with "&", as "&Close" marks C.
HWND ButtonMarking(HWND top, wchar_t letter) {
    for (HWND child = GetWindow(top, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsPushButton(child) || !IsWindowVisible(child) || !IsWindowEnabled(child)) {
            continue;
        }
        wchar_t caption[64] = {};
        GetWindowTextW(child, caption, 64);
        for (const wchar_t* at = caption; at[0] != L'\0' && at[1] != L'\0'; ++at) {
            if (at[0] == L'&' && at[1] != L'&' && std::towlower(at[1]) == std::towlower(letter)) {
                return child;
            }
        }
    }
    return nullptr;
}

} // namespace

bool RouteKey(const MSG& msg, HWND top) {
    if (msg.hwnd != top && !IsChild(top, msg.hwnd)) {
        return false;
    }
    // Alt and a button's marked letter presses it; any other letter goes on to the menu.
    if (msg.message == WM_SYSCHAR) {
        const HWND button = ButtonMarking(top, static_cast<wchar_t>(msg.wParam));
        if (button != nullptr) {
            SendMessageW(button, BM_CLICK, 0, 0);
        }
        return button != nullptr;
    }
    if (msg.message != WM_KEYDOWN) {
        return false;
    }
    const HWND focus = GetFocus();
    switch (msg.wParam) {
    case VK_TAB: {
        if (Held(VK_CONTROL) || Held(VK_MENU)) {
            return false;
        }
        const HWND from = focus != nullptr && IsChild(top, focus) ? focus : nullptr;
        const HWND next = NextTabStop(top, from, Held(VK_SHIFT));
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
