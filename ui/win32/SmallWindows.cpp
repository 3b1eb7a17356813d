// The About and Help windows: a memo and a button each, modal over the main window. They are
// plain windows with a message loop of their own rather than dialogs, so that Esc neither
// presses the button nor closes the window from inside the memo.
#include "SmallWindows.h"

#include "KeyRouting.h"
#include "WideText.h"

namespace kelvane::ui::win32 {
namespace {

constexpr wchar_t kClassName[] = L"KelvaneSmallWindow";
constexpr int kButtonId = 100;

// What a window's procedure reads back: the flag its loop waits on.
struct ModalState {
    bool done = false;
};

LRESULT CALLBACK SmallWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<ModalState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED && state != nullptr) {
            state->done = true;
            return 0;
        }
        break;
    case WM_CLOSE:
        // The close box: the loop ends and takes the window down with it.
        if (state != nullptr) {
            state->done = true;
        }
        return 0;
    case WM_CTLCOLORSTATIC:
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterOnce(HINSTANCE instance) {
    static const bool registered = [instance] {
        WNDCLASSEXW type = {};
        type.cbSize = sizeof type;
        type.lpfnWndProc = SmallWindowProc;
        type.hInstance = instance;
        type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        type.lpszClassName = kClassName;
        return RegisterClassExW(&type) != 0;
    }();
    (void)registered;
}

std::wstring Joined(const std::vector<std::string>& lines) {
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += L"\r\n";
        }
        text += WideFromUtf8(lines[i]);
    }
    return text;
}

HWND MakeControl(HWND parent, HFONT font, const wchar_t* type, const std::wstring& text,
                 DWORD style, DWORD extended, RECT place, int id) {
    const HWND control = CreateWindowExW(
        extended, type, text.c_str(), WS_CHILD | WS_VISIBLE | style, Scaled(place.left),
        Scaled(place.top), Scaled(place.right), Scaled(place.bottom), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// An editable memo, word-wrapped, with a vertical scroll bar.
constexpr DWORD kMemoStyle =
    WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_LEFT;

HWND MakeWindow(HWND owner, ModalState& state, const wchar_t* caption, int left, int top, int width,
                int height) {
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    RegisterOnce(instance);
    return CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, caption,
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, left, top,
                           Scaled(width), Scaled(height), owner, nullptr, instance, &state);
}

// Runs the window until its button or its close box ends it, with the owner disabled
// meanwhile; a quit message that arrives is passed on to the loop outside.
void RunModal(HWND owner, HWND window, HWND focus, const ModalState& state) {
    EnableWindow(owner, FALSE);
    ShowWindow(window, SW_SHOW);
    SetFocus(focus);
    MSG msg;
    while (!state.done) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) {
                PostQuitMessage(static_cast<int>(msg.wParam));
            }
            break;
        }
        if (!RouteKey(msg, window)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The owner comes back first, so that it takes the activation the window gives up.
    EnableWindow(owner, TRUE);
    DestroyWindow(window);
    SetActiveWindow(owner);
}

} // namespace

int Scaled(int designPixels) {
    static const int dpi = [] {
        const HDC screen = GetDC(nullptr);
        const int dots = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return dots > 0 ? dots : 96;
    }();
    return MulDiv(designPixels, dpi, 96);
}

void ShowAboutWindow(HWND owner, HFONT font, const std::string& versionLine,
                     const std::vector<std::string>& lines) {
    constexpr int kWidth = 232;
    constexpr int kHeight = 160;
    RECT area = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int left = area.left + (area.right - area.left - Scaled(kWidth)) / 2;
    const int top = area.top + (area.bottom - area.top - Scaled(kHeight)) / 2;
    ModalState state;
    const HWND window = MakeWindow(owner, state, L"frmAbout", left, top, kWidth, kHeight);
    RECT client = {};
    GetClientRect(window, &client);
    const HWND version =
        CreateWindowExW(0, L"STATIC", WideFromUtf8(versionLine).c_str(),
                        WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0, client.right,
                        Scaled(13), window, nullptr, nullptr, nullptr);
    SendMessageW(version, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const HWND memo = MakeControl(window, font, L"EDIT", Joined(lines), kMemoStyle,
                                  WS_EX_CLIENTEDGE, {40, 15, 135, 79}, 0);
    MakeControl(window, font, L"BUTTON", L"OK", WS_TABSTOP | BS_PUSHBUTTON, 0, {70, 101, 75, 25},
                kButtonId);
    RunModal(owner, window, memo, state);
}

void ShowHelpWindow(HWND owner, HFONT font, const std::vector<std::string>& lines) {
    ModalState state;
    const HWND window = MakeWindow(owner, state, L"Kelvane Help", 45, 0, 445, 453);
    const HWND memo = MakeControl(window, font, L"EDIT", Joined(lines), kMemoStyle,
                                  WS_EX_CLIENTEDGE, {16, 16, 401, 361}, 0);
    MakeControl(window, font, L"BUTTON", L"&Close", WS_TABSTOP | BS_PUSHBUTTON, 0,
                {204, 392, 75, 25}, kButtonId);
    RunModal(owner, window, memo, state);
}

} // namespace kelvane::ui::win32
