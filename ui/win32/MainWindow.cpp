// The main window's frame, panes and menu, and the face the model drives through them.
#include "MainWindow.h"

#include "KeyRouting.h"
#include "SmallWindows.h"
#include "WideText.h"
#include "WindowTexts.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

namespace kelvane::ui::win32 {
namespace {

using model::Label;
using model::ListId;
using model::Part;

// Registration and creation both use this name; the window is created from the class it finds
// under it.
constexpr wchar_t kClassName[] = L"KelvaneMainWindow";

// Menu commands and controls share one number range because both arrive in WM_COMMAND, so the
// values must stay distinct. The three list ids must follow each other, as CreatePanes adds the
// list's index to kSourceList. The six labels likewise take 211 to 216, below the findings pane's
// 221.
enum : int {
    kOpen = 101,
    kClose,
    kSort,
    kExit,
    kContents,
    kAbout,
    kSourceList = 201,
    kIndexList,
    kSortedList,
    kUnitViewer,
    kFirstLabel = 211,
    kFindingsSummary = 221,
    kSafeSort,
    kBlankLines,
    kFindingsList,
    kFindingDetail,
};

// Asks the window to widen a list's column (wParam: the list) outside the list's drawing.
constexpr UINT kWidenColumn = WM_APP + 1;

// The design at 96 dots per inch: the window's outer size, its client area under the menu,
// and the three panes' heights.
constexpr int kOuterWidth = 652;
constexpr int kOuterHeight = 480;
constexpr int kClientWidth = 644;
constexpr int kPanesHeight = 434;
constexpr int kEdgePaneHeight = 144;
// 434 - 2 * 144 = 146, so the three design heights fill the panes' height exactly.
constexpr int kMiddlePaneHeight = kPanesHeight - 2 * kEdgePaneHeight;
// Each pane's list, at (3, 2): its design size.
constexpr std::array<SIZE, 3> kListSize = {{{370, 139}, {369, 140}, {368, 140}}};
constexpr std::array<int, 3> kPaneHeight = {kEdgePaneHeight, kMiddlePaneHeight, kEdgePaneHeight};
// The labels stand this far from the pane's right edge.
constexpr int kLabelFromRight = kClientWidth - 400;
constexpr int kIndexHelpWidth = 216;
// The unit viewer at (376, 4), 257 wide, 138 high in its 146 pixel pane.
constexpr int kViewerFromRight = kClientWidth - 376;
constexpr int kViewerWidth = 257;
// 146 - 4 - 138 = 4, the gap left under the viewer; Layout keeps it while the pane changes height.
constexpr int kViewerFromBottom = kMiddlePaneHeight - 4 - 138;
// The least the panes shrink to as the findings pane takes its room: each list keeps a few
// rows and its labels stay in view.
constexpr int kEdgePaneMinimum = 96;
constexpr int kIndexPaneMinimum = 124;
// 2 * 96 + 124 = 316 design pixels. Layout and MakeRoomForFindings both count on this sum when
// they divide the height.
constexpr int kPanesMinimum = 2 * kEdgePaneMinimum + kIndexPaneMinimum;
// The findings pane: a third of the client area, and never less than its choices, a few
// rows and the chosen row's text.
constexpr int kFindingsLeast = 170;
constexpr int kDetailLines = 3;

// The list's value serves as the index into lists_, rowText_ and widestRow_, so the three values
// must be 0, 1 and 2 in the order of kLists.
constexpr std::size_t Slot(ListId list) {
    return static_cast<std::size_t>(list);
}

constexpr std::array<ListId, 3> kLists = {ListId::Source, ListId::Index, ListId::Sorted};

// Label1 to Label6 of the design, in the model's order, by pane and place.
struct LabelPlace {
    // Index into the pane arrays Layout computes; top below is measured in design pixels from that
    // pane's upper edge.
    int pane;
    int top;
};
// Read by the same index as labels_, which is also cast to Label, so the rows must stay in the
// order of that enumeration.
constexpr std::array<LabelPlace, 6> kLabelPlaces = {{
    {0, 21}, // the source's line count
    {1, 21}, // the index's unit count
    {2, 21}, // the sorted file's line count
    {1, 95}, // how to browse the index
    {0, 80}, // how to see a line's number
    {2, 80},
}};

// Layout subtracts fixed margins from whatever room there is, and in a small window that can fall
// below zero; such a control shrinks to nothing instead of being given a negative size.
void Move(HWND control, int left, int top, int width, int height) {
    MoveWindow(control, left, top, std::max(width, 0), std::max(height, 0), TRUE);
}

// The buffer has one character more than the reported length for the closing null, and is then cut
// to what was really copied, since the reported length may be larger than the text. Layout
// measures the result, so a stray null would widen the button.
std::wstring ButtonCaption(HWND button) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(button, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

// Prepares what does not need a window: the common controls, the font and a memory device context
// for measuring text. The model gets this object as its face here, before any control exists. The
// font is 8 points: at 96 dots per inch MulDiv(8, 96, 72) gives 11, and the minus sign asks for
// character height rather than cell height.
MainWindow::MainWindow(HINSTANCE instance) : instance_(instance), model_(*this) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const HDC screen = GetDC(nullptr);
    font_ =
        CreateFontW(-MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE,
                    FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
    measure_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    // The font stays selected in measure_ for the object's life, so every later width is measured
    // in the font the controls use. It must be selected before the metrics are read, or
    // lineHeight_ would be that of the default font.
    SelectObject(measure_, font_);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(measure_, &metrics);
    lineHeight_ = std::max<int>(1, metrics.tmHeight);
}

MainWindow::~MainWindow() {
    if (accelerators_ != nullptr) {
        DestroyAcceleratorTable(accelerators_);
    }
    if (marks_ != nullptr) {
        ImageList_Destroy(marks_);
    }
    // The context goes first because a font still selected into one cannot be deleted.
    DeleteDC(measure_);
    DeleteObject(font_);
}

// Creates the window, lets the model set its first state and shows it, then runs the message loop
// until WM_QUIT. The labels are created hidden, so the first Show is what brings them up.
// GetMessage gives 0 for WM_QUIT and -1 on failure, and the "> 0" test ends the loop on both.
int MainWindow::Run(int showCommand) {
    Create();
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    model_.FormShow();
    Show(Part::Caption | Part::Menu | Part::Labels | Part::UnitViewer | Part::Findings);
    SetFocus(lists_[0]);
    MSG msg = {};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        Dispatch(msg);
    }
    return static_cast<int>(msg.wParam);
}

// Offers a message first to the shortcuts, then to RouteKey, and hands it to the normal path when
// neither takes it. Run and LetEventsRun both come through here, so keys act alike while a Sort is
// going on. Messages of windows outside this one skip the first two steps.
void MainWindow::Dispatch(MSG& msg) {
    const bool ours = window_ != nullptr && (msg.hwnd == window_ || IsChild(window_, msg.hwnd));
    // The shortcuts reach the menu from any control, the unit viewer's Ctrl+C included.
    if (ours && TranslateAcceleratorW(window_, accelerators_, &msg) != 0) {
        return;
    }
    if (ours && RouteKey(msg, window_)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void MainWindow::Create() {
    WNDCLASSEXW type = {};
    type.cbSize = sizeof type;
    type.lpfnWndProc = Procedure;
    type.hInstance = instance_;
    type.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    type.lpszClassName = kClassName;
    RegisterClassExW(&type);

    RECT area = {};
    // The work area leaves out the taskbar, so the window is centred in the room that is really
    // free.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int width = Scaled(kOuterWidth);
    const int height = Scaled(kOuterHeight);
    // Where the window is larger than the screen it starts at the screen's edge.
    const int left = area.left + std::max(0L, (area.right - area.left - width) / 2);
    // On a work area 1040 high, at 96 dots per inch, the window of 480 starts (1040 - 480) / 2 =
    // 280 below its top. A negative remainder becomes 0, which keeps the caption within reach.
    const int top = area.top + std::max(0L, (area.bottom - area.top - height) / 2);
    // The result is not kept: Procedure stores the handle during WM_NCCREATE, taking the object
    // from the last argument. WS_CLIPCHILDREN keeps the frame's own painting off the controls.
    CreateWindowExW(0, kClassName, WideFromUtf8(model_.Caption()).c_str(),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top, width, height, nullptr,
                    nullptr, instance_, this);
}

// Finds the object belonging to a window and passes the message on. Some messages,
// WM_GETMINMAXINFO among them, arrive before WM_NCCREATE has stored the pointer; those find null
// and take the default handling.
LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Set before CreateWindowEx returns, because the WM_CREATE handler already needs it as the
        // parent of the controls.
        self->window_ = window;
    }
    return self != nullptr ? self->Handle(message, wParam, lParam)
                           : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The order matters: CreateFindingsPane adds a tip to tips_, which CreatePanes creates.
    case WM_CREATE:
        CreateMenus();
        CreatePanes();
        CreateFindingsPane();
        return 0;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // The smallest outer size in design pixels is 494 by 380, so Layout may meet a client area
        // narrower than the design's 644.
        limits->ptMinTrackSize = {Scaled(kClientWidth - 150), Scaled(kOuterHeight - 100)};
        return 0;
    }
    case WM_PAINT:
        Paint();
        return 0;
    // A read-only edit control sends this message as a static one does, so the finding's detail
    // box gets the window's grey too. The brush belongs to the system and must not be deleted.
    case WM_CTLCOLORSTATIC:
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_SETCURSOR:
        // Controls pass this message to their parent before setting a cursor of their own.
        // Returning TRUE stops them, which keeps the hourglass over lists and edits as well as the
        // frame.
        if (busy_) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        // The keyboard goes back to the control that had it, after a dialog or a message.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window_, focus)) {
                focus_ = focus;
            }
        } else if (focus_ != nullptr && IsWindowVisible(focus_)) {
            // Returning here skips the default handling, which would move the focus to the frame
            // itself. A remembered control may have been hidden meanwhile, as the findings pane's
            // buttons can be; then the branch below gives the focus to the source list.
            SetFocus(focus_);
            return 0;
        } else if (lists_[0] != nullptr) {
            SetFocus(lists_[0]);
            return 0;
        }
        break;
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY:
        return Notify(*reinterpret_cast<const NMHDR*>(lParam));
    case kWidenColumn: {
        // Posted by ListText with the list's slot. The number is checked because it comes from a
        // message and is used as an array index.
        const auto slot = static_cast<std::size_t>(wParam);
        if (slot < lists_.size()) {
            FitColumn(slot);
        }
        return 0;
    }
    case WM_CLOSE:
        // The model may refuse, and returning 0 then leaves the window open, since the default
        // handling would destroy it. When RunSort ends with closeAfterSort_ set it calls
        // CloseWindow, and the question is put again.
        if (model_.MayClose()) {
            DestroyWindow(window_);
        }
        return 0;
    case WM_DESTROY:
        // Puts WM_QUIT in the queue, which ends the loop in Run with exit code 0.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// Builds the menu bar and the shortcut table. The text after "\t" is display only; the keys work
// through the table, so the two must be changed together. Menus attached to the window are
// destroyed with it, while the accelerator table is not and is released in the destructor.
void MainWindow::CreateMenus() {
    const HMENU bar = CreateMenu();
    fileMenu_ = CreatePopupMenu();
    AppendMenuW(fileMenu_, MF_STRING, kOpen, L"&Open\tCtrl+O");
    AppendMenuW(fileMenu_, MF_STRING, kClose, L"&Close\tCtrl+C");
    AppendMenuW(fileMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(fileMenu_, MF_STRING, kSort, L"&Sort\tCtrl+S");
    AppendMenuW(fileMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(fileMenu_, MF_STRING, kExit, L"E&xit");
    helpMenu_ = CreatePopupMenu();
    AppendMenuW(helpMenu_, MF_STRING, kContents, L"&Contents");
    AppendMenuW(helpMenu_, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(helpMenu_, MF_STRING, kAbout, L"&About");
    SetMenuDefaultItem(helpMenu_, kContents, FALSE);
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu_), L"&File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(helpMenu_), L"&Help");
    SetMenu(window_, bar);

    // A shortcut whose menu item is disabled does nothing: TranslateAccelerator looks at the
    // item's state before it sends the command.
    ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, 'O', kOpen},
        {FVIRTKEY | FCONTROL, 'C', kClose},
        {FVIRTKEY | FCONTROL, 'S', kSort},
    };
    accelerators_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

// Creates a child control of no size, which Layout places later. It is hidden unless the caller
// passes WS_VISIBLE. For a child window the menu argument carries the control's id. The control
// does not own font_, so the font has to outlive it. WS_CLIPSIBLINGS matters where the unit viewer
// lies over labels.
HWND MainWindow::MakeControl(const wchar_t* type, const wchar_t* text, DWORD style, DWORD extended,
                             int id) {
    const HWND control = CreateWindowExW(
        extended, type, text, WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

// A list of a million lines: the control asks for the rows it draws, and holds none.
HWND MainWindow::MakeLineList(int id) {
    const HWND list = MakeControl(WC_LISTVIEWW, L"",
                                  WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                      LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                  WS_EX_CLIENTEDGE, id);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    LVCOLUMNW column = {};
    // A report list shows rows only once it has a column. This width is a starting value that
    // FitColumn replaces at the first layout.
    column.mask = LVCF_WIDTH;
    column.cx = Scaled(kListSize[0].cx);
    ListView_InsertColumn(list, 0, &column);
    return list;
}

void MainWindow::CreatePanes() {
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        lists_[i] = MakeLineList(kSourceList + static_cast<int>(i));
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // The index's help wraps in its column; the others keep to one line.
        const DWORD wrap = static_cast<Label>(i) == Label::IndexHelp ? SS_LEFT : SS_LEFTNOWORDWRAP;
        labels_[i] =
            MakeControl(L"STATIC", L"", wrap | SS_NOPREFIX, 0, kFirstLabel + static_cast<int>(i));
    }
    // Above the labels it covers, and between the index and sorted lists in the order Tab
    // takes, as it stands between them on the screen.
    unitViewer_ = MakeControl(L"EDIT", L"",
                              WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_WANTRETURN |
                                  ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                              WS_EX_CLIENTEDGE, kUnitViewer);
    // Places the viewer directly after the index list in the z-order. TabStops in the key routing
    // walks the siblings in that order, so this call also decides where Tab goes.
    SetWindowPos(unitViewer_, lists_[1], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The line number hints: one tip over the whole of each of the two outer lists, its text
    // asked for as it shows.
    tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                            nullptr, instance_, nullptr);
    SendMessageW(tips_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (const ListId list : {ListId::Source, ListId::Sorted}) {
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        // With TTF_IDISHWND the tool's id is the list's window handle, which Notify later compares
        // to tell the lists apart. TTF_SUBCLASS lets the tip watch the mouse over the list by
        // itself, so no mouse messages have to be relayed.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = window_;
        tool.uId = reinterpret_cast<UINT_PTR>(ListWindow(list));
        // No text is stored: the tip sends TTN_GETDISPINFO to the main window each time it needs
        // one, and Notify answers with the model's current hint.
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// Creates the findings pane's controls, all of them hidden until ShowFindings has a report to
// show. The list owns no rows; it asks for them through Notify, and FindingText answers.
void MainWindow::CreateFindingsPane() {
    findingsSummary_ =
        MakeControl(L"STATIC", L"", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, kFindingsSummary);
    blankLinesButton_ = MakeControl(L"BUTTON", L"", WS_TABSTOP | BS_PUSHBUTTON, 0, kBlankLines);
    safeSortButton_ = MakeControl(L"BUTTON", WideFromUtf8(model::kSafeSortCaption).c_str(),
                                  WS_TABSTOP | BS_PUSHBUTTON, 0, kSafeSort);
    findingsList_ = MakeControl(WC_LISTVIEWW, L"",
                                WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                                    LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                                WS_EX_CLIENTEDGE, kFindingsList);
    ListView_SetExtendedListViewStyle(findingsList_, LVS_EX_FULLROWSELECT);
    // Each row's mark, the system's own: a warning's, or a note's (information).
    marks_ = ImageList_Create(Scaled(16), Scaled(16), ILC_COLOR32 | ILC_MASK, 2, 0);
    // The order fixes the image numbers FindingText returns: 0 for a warning, 1 for a note.
    // LR_SHARED icons belong to the system, so they are not destroyed here.
    for (const wchar_t* mark : {IDI_WARNING, IDI_INFORMATION}) {
        ImageList_AddIcon(marks_,
                          static_cast<HICON>(LoadImageW(nullptr, mark, IMAGE_ICON, Scaled(16),
                                                        Scaled(16), LR_SHARED)));
    }
    ListView_SetImageList(findingsList_, marks_, LVSIL_SMALL);
    // Measured from the font rather than from the rows, which may be thousands.
    SIZE kind = {};
    SIZE line = {};
    // The kind column adds room for the 16 pixel mark and some margin to the width of its word;
    // the line column holds seven digits and its title.
    GetTextExtentPoint32W(measure_, L"warning", 7, &kind);
    GetTextExtentPoint32W(measure_, L"Line 0000000", 12, &line);
    const struct {
        const wchar_t* title;
        int width;
        int format;
    } columns[] = {
        {L"Kind", kind.cx + Scaled(16 + 24), LVCFMT_LEFT},
        {L"Line", line.cx + Scaled(12), LVCFMT_RIGHT},
        {L"Finding", Scaled(2000), LVCFMT_LEFT},
    };
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = columns[i].format;
        column.cx = columns[i].width;
        column.pszText = const_cast<wchar_t*>(columns[i].title);
        ListView_InsertColumn(findingsList_, i, &column);
    }
    findingDetail_ =
        MakeControl(L"EDIT", L"", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, kFindingDetail);

    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(safeSortButton_);
    const std::wstring hint = WideFromUtf8(model::kSafeSortHint);
    // The tip control takes its own copy as the tool is added, so the local string may end with
    // this method.
    tool.lpszText = const_cast<wchar_t*>(hint.c_str());
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The panes share what the findings pane leaves of the client area as the design shares
// it; inside each pane the list takes what the pane grows by, and the labels and the unit
// viewer keep their distance from its right edge.
void MainWindow::Layout() {
    // Recomputes every position from the client size, findingsShown_ and the buttons' visibility,
    // so it can be called at any time after creation and gives the same result for the same state.
    // Whoever changes one of those must call it afterwards.
    RECT client = {};
    GetClientRect(window_, &client);
    const int width = client.right;
    const int height = client.bottom;
    // A third of the height, at least 170 and no more than the panes can spare, unless that is
    // under 170. At 96 dots per inch a height of 600 gives min(max(170, 200), max(284, 170)) =
    // 200.
    const int findings =
        findingsShown_ ? std::min(std::max(Scaled(kFindingsLeast), height / 3),
                                  std::max(height - Scaled(kPanesMinimum), Scaled(kFindingsLeast)))
                       : 0;
    const int panes = height - findings;
    // The edge panes give up their share first, down to what the index pane needs.
    const int edge = std::max(std::min(MulDiv(panes, kEdgePaneHeight, kPanesHeight),
                                       (panes - Scaled(kIndexPaneMinimum)) / 2),
                              std::min(Scaled(kEdgePaneMinimum), panes / 3));
    // With 434 for the panes the edge is min(144, 155) = 144 and the middle 146, as designed. With
    // 316 it is min(105, 96) = 96 and the middle keeps its 124. Below that, a third of the room
    // caps the edge minimum, so the middle pane is not squeezed out.
    const std::array<int, 3> paneHeight = {edge, panes - 2 * edge, edge};
    const std::array<int, 3> paneTop = {0, edge, panes - edge};
    // Five edges bound four bands for Paint. Without findings the last two are equal and the
    // fourth band is empty.
    paneEdges_ = {0, edge, panes - edge, panes, height};
    // What the window has gained over the design width, negative when it is narrower. A client
    // width of 744 gives 100 at 96 dots per inch, and the source list grows from 370 to 470.
    const int right = width - Scaled(kClientWidth);
    for (std::size_t i = 0; i < 3; ++i) {
        Move(lists_[i], Scaled(3), paneTop[i] + Scaled(2), Scaled(kListSize[i].cx) + right,
             paneHeight[i] - Scaled(kPaneHeight[i] - kListSize[i].cy));
        // The list's client width has just changed, and its column has to span it again.
        FitColumn(i);
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const LabelPlace place = kLabelPlaces[i];
        const int left = width - Scaled(kLabelFromRight);
        const bool wraps = static_cast<Label>(i) == Label::IndexHelp;
        const auto pane = static_cast<std::size_t>(place.pane);
        const int top = paneTop[pane] + Scaled(place.top);
        // A label ends at its pane's edge, as the pane holds it.
        const int room = paneTop[pane] + paneHeight[pane] - Scaled(2) - top;
        Move(labels_[i], left, top, wraps ? Scaled(kIndexHelpWidth) : width - left - Scaled(4),
             std::min(wraps ? 3 * lineHeight_ : lineHeight_, room));
    }
    // At the design height this gives 146 - 4 - 4 = 138, the viewer's design height.
    Move(unitViewer_, width - Scaled(kViewerFromRight), paneTop[1] + Scaled(4),
         Scaled(kViewerWidth), paneHeight[1] - Scaled(4 + kViewerFromBottom));

    if (findings == 0) {
        InvalidateRect(window_, nullptr, TRUE);
        return;
    }
    const int top = panes + Scaled(2);
    const int buttonHeight = Scaled(23);
    int buttonsLeft = width - Scaled(3);
    // The buttons are set from the right edge leftwards, the safe sort outermost. A hidden one is
    // skipped and takes no room, so ShowFindings must set their visibility before it calls this
    // method.
    for (const HWND button : {safeSortButton_, blankLinesButton_}) {
        if (!IsWindowVisible(button)) {
            continue;
        }
        const std::wstring caption = ButtonCaption(button);
        SIZE size = {};
        GetTextExtentPoint32W(measure_, caption.c_str(), static_cast<int>(caption.size()), &size);
        const int buttonWidth = size.cx + Scaled(20);
        buttonsLeft -= buttonWidth;
        Move(button, buttonsLeft, top, buttonWidth, buttonHeight);
        buttonsLeft -= Scaled(4);
    }
    // The summary takes what the buttons left of the row and is centred on their height; with both
    // hidden it runs nearly the full width.
    Move(findingsSummary_, Scaled(5), top + (buttonHeight - lineHeight_) / 2,
         buttonsLeft - Scaled(5), lineHeight_);
    // The box scrolls by whole lines: a part of a line too few would show a scroll bar.
    const int detailHeight = (kDetailLines + 1) * lineHeight_;
    const int listTop = top + buttonHeight + Scaled(2);
    const int detailTop = height - Scaled(2) - detailHeight;
    // Summary row and detail box have fixed heights, so the list is the part that grows and
    // shrinks with the pane.
    Move(findingsList_, Scaled(3), listTop, width - Scaled(6), detailTop - Scaled(2) - listTop);
    Move(findingDetail_, Scaled(5), detailTop, width - Scaled(10), detailHeight);
    // Erasing the background removes the edges Paint drew at the old positions.
    InvalidateRect(window_, nullptr, TRUE);
}

// The panes' raised edges, where Layout put the panes.
void MainWindow::Paint() {
    PAINTSTRUCT paint;
    // BeginPaint also marks the area as drawn. Without the pair, Windows would go on sending
    // WM_PAINT.
    const HDC dc = BeginPaint(window_, &paint);
    RECT client = {};
    GetClientRect(window_, &client);
    for (std::size_t i = 0; i + 1 < paneEdges_.size(); ++i) {
        RECT pane = {0, paneEdges_[i], client.right, paneEdges_[i + 1]};
        if (pane.bottom > pane.top) {
            DrawEdge(dc, &pane, BDR_RAISEDINNER, BF_RECT);
        }
    }
    EndPaint(window_, &paint);
}

// Carries out a menu item, shortcut or button press. Close and Sort check the model's state again
// here rather than rely on how the menu was last drawn. The two buttons also send other
// notifications under the same id, so they act on BN_CLICKED alone. Notifications from the unit
// viewer and the detail box end in the default.
void MainWindow::Command(int id, int code) {
    const model::MenuState& menu = model_.Menu();
    switch (id) {
    case kOpen:
        model_.Open();
        break;
    case kClose:
        if (menu.CloseEnabled) {
            model_.Close();
        }
        break;
    case kSort:
        if (menu.SortEnabled) {
            model_.Sort();
        }
        break;
    case kExit:
        model_.Exit();
        break;
    case kContents:
        model_.Contents();
        break;
    case kAbout:
        model_.About();
        break;
    case kSafeSort:
        if (code == BN_CLICKED) {
            model_.SafeSort();
        }
        break;
    case kBlankLines:
        if (code == BN_CLICKED) {
            model_.AddBlankLines();
        }
        break;
    default:
        break;
    }
}

// Sorts notifications by the window that sent them: the tips, the findings list, then the three
// line lists. Several structures are written to as the answer, which is why const is cast away.
// The return value has a meaning for some codes, so the cases must not be merged carelessly.
LRESULT MainWindow::Notify(const NMHDR& header) {
    if (header.hwndFrom == tips_ && header.code == TTN_GETDISPINFOW) {
        auto& info = *reinterpret_cast<NMTTDISPINFOW*>(const_cast<NMHDR*>(&header));
        const auto list =
            reinterpret_cast<HWND>(header.idFrom) == lists_[0] ? ListId::Source : ListId::Sorted;
        // Kept in a member because the tip reads the text through the pointer after this method
        // has returned.
        tipText_ = WideFromUtf8(model_.Browsing(list).Hint);
        info.lpszText = tipText_.data();
        return 0;
    }
    if (header.hwndFrom == findingsList_) {
        switch (header.code) {
        case LVN_GETDISPINFOW:
            FindingText(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
            return 0;
        case LVN_ITEMCHANGED:
            ShowFindingDetail();
            return 0;
        case LVN_ITEMACTIVATE: {
            // Enter or a double click on a row.
            const int row = ListView_GetNextItem(findingsList_, -1, LVNI_SELECTED);
            if (row >= 0) {
                model_.ChooseFinding(row);
            }
            return 0;
        }
        default:
            return 0;
        }
    }
    for (const ListId list : kLists) {
        if (header.hwndFrom != ListWindow(list)) {
            continue;
        }
        switch (header.code) {
        case LVN_GETDISPINFOW:
            ListText(list, *reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
            return 0;
        case LVN_ITEMCHANGED:
            UserChangedSelection(list, *reinterpret_cast<const NMLISTVIEW*>(&header));
            return 0;
        case LVN_ODFINDITEMW:
            // A list without rows of its own asks this when the user types letters to find one; -1
            // means no match, so the selection stays put.
            return -1;
        case NM_CUSTOMDRAW:
            return DrawSelectedRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
        default:
            return 0;
        }
    }
    return 0;
}

// Answers a list's request for one row's text. The control's row count can lag behind the model
// while lines change, so a row outside the model's range gets an empty text. The answer points
// into a buffer kept per list, which stays valid until that list asks again.
void MainWindow::ListText(ListId list, NMLVDISPINFOW& info) {
    if ((info.item.mask & LVIF_TEXT) == 0) {
        return;
    }
    const LineList& lines = model_.Lines(list);
    const int row = info.item.iItem;
    std::wstring& text = rowText_[Slot(list)];
    text = row >= 0 && row < lines.Count() ? WideFromCp1252(lines.View(row)) : std::wstring();
    info.item.pszText = text.data();
    // A row wider than the column widens it, once the list has drawn.
    SIZE size = {};
    GetTextExtentPoint32W(measure_, text.c_str(), static_cast<int>(text.size()), &size);
    const int wanted = size.cx + Scaled(12);
    if (wanted > widestRow_[Slot(list)]) {
        // The stored width only grows here and is capped at 32000; ShowLines sets it back to 0
        // when the list is emptied. A row measuring 500 with 12 added asks for 512, and later rows
        // up to 512 post nothing.
        widestRow_[Slot(list)] = std::min(wanted, 32000);
        PostMessageW(window_, kWidenColumn, Slot(list), 0);
    }
}

// Answers for one cell of the findings list. Mark and text are asked for by separate mask bits, so
// either may be wanted alone; -1 means no image in the line and text columns. A row beyond the
// report is left unanswered.
void MainWindow::FindingText(NMLVDISPINFOW& info) {
    const auto& rows = model_.Findings().Rows;
    const int row = info.item.iItem;
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return;
    }
    const model::FindingRow& finding = rows[static_cast<std::size_t>(row)];
    const bool warning = finding.Kind == diagnostics::Severity::Warning;
    if ((info.item.mask & LVIF_IMAGE) != 0) {
        info.item.iImage = info.item.iSubItem == 0 ? (warning ? 0 : 1) : -1;
    }
    if ((info.item.mask & LVIF_TEXT) == 0) {
        return;
    }
    switch (info.item.iSubItem) {
    case 0:
        findingText_ = WideFromUtf8(model::FindingKindText(finding.Kind));
        break;
    case 1:
        findingText_ = std::to_wstring(finding.Line);
        break;
    default:
        findingText_ = WideFromMessage(finding.Text);
        break;
    }
    info.item.pszText = findingText_.data();
}

// Tells the model of selections the user made. programSelecting_ filters out those set by
// ShowLines and ShowSelection, which would otherwise feed the model's own choice back to it. An
// item of -1 speaks of all rows at once and is ignored. Only a change from unselected to selected
// counts, so moving the focus mark does nothing.
void MainWindow::UserChangedSelection(ListId list, const NMLISTVIEW& change) {
    if (programSelecting_ || change.iItem < 0 || (change.uChanged & LVIF_STATE) == 0) {
        return;
    }
    const bool selected = (change.uNewState & LVIS_SELECTED) != 0;
    const bool was = (change.uOldState & LVIS_SELECTED) != 0;
    if (selected && !was) {
        model_.UserSelected(list, change.iItem);
    }
}

// A selected row in the highlight's colours in every list, not only the one with the
// keyboard: browsing an entry or choosing a finding shows its line in the other lists, and
// the grey that an unfocused list's selection gets is all but white.
LRESULT MainWindow::DrawSelectedRow(NMLVCUSTOMDRAW& draw) {
    // The list first announces the whole drawing; unless that is answered with
    // CDRF_NOTIFYITEMDRAW, it sends no notification per row and the code below is not reached.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        return CDRF_NOTIFYITEMDRAW;
    }
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) {
        return CDRF_DODEFAULT;
    }
    const auto row = static_cast<int>(draw.nmcd.dwItemSpec);
    // The list is asked for the row's state because the state in the draw structure is not
    // reliable for lists with LVS_SHOWSELALWAYS. Its selected flag is then cleared, since the
    // control would otherwise paint its own selection colours over these.
    if (ListView_GetItemState(draw.nmcd.hdr.hwndFrom, row, LVIS_SELECTED) != 0) {
        draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
        draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        draw.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
        return CDRF_NEWFONT;
    }
    return CDRF_DODEFAULT;
}

// The one column spans the list, and its widest row drawn so far: the selection marks the
// whole row, and the horizontal scroll bar comes only with a row that needs it.
void MainWindow::FitColumn(std::size_t slot) {
    RECT client = {};
    GetClientRect(lists_[slot], &client);
    // With a client width of 366 and a widest row of 900 the column becomes 900 and a scroll bar
    // appears; with a widest row of 200 it stays 366 and none does.
    const int width = std::max<int>(widestRow_[slot], client.right);
    // Setting an unchanged width would only make the list redraw.
    if (ListView_GetColumnWidth(lists_[slot], 0) != width) {
        ListView_SetColumnWidth(lists_[slot], 0, width);
    }
}

HWND MainWindow::ListWindow(ListId list) const {
    return lists_[Slot(list)];
}

// Brings the controls up to date with the named parts of the model. Lines come before selections
// because ShowSelection takes the row count from the control: a selection shown first could point
// past the old count and be dropped. The findings come last, as they may resize the window and lay
// it out again.
void MainWindow::Show(model::Parts parts) {
    if (parts.Has(Part::Caption)) {
        SetWindowTextW(window_, WideFromUtf8(model_.Caption()).c_str());
    }
    if (parts.Has(Part::Menu)) {
        ShowMenu();
    }
    if (parts.Has(Part::Labels)) {
        ShowLabels();
    }
    for (const ListId list : kLists) {
        if (parts.Has(LinesPart(list)) ||
            (list == ListId::Index && parts.Has(Part::IndexEntriesAdded))) {
            ShowLines(list);
        }
    }
    // New index entries scroll the list to its top row, which the model's Reporter sets as each
    // entry arrives. If the selection is to be shown as well, the loop below does the same work,
    // so it is left out here.
    if (parts.Has(Part::IndexEntriesAdded) && !parts.Has(Part::IndexSelection)) {
        ShowSelection(ListId::Index, true);
    }
    for (const ListId list : kLists) {
        if (parts.Has(SelectionPart(list))) {
            ShowSelection(list, true);
        }
    }
    if (parts.Has(Part::Hints)) {
        // Makes a visible tip ask for its text again, which Notify answers from the model.
        SendMessageW(tips_, TTM_UPDATE, 0, 0);
    }
    if (parts.Has(Part::UnitViewer)) {
        ShowUnitViewer();
    }
    if (parts.Has(Part::Findings)) {
        ShowFindings();
    }
}

void MainWindow::ShowMenu() {
    const model::MenuState& menu = model_.Menu();
    // Graying the item also turns off its shortcut, so this is what stops Ctrl+C and Ctrl+S when
    // the model does not allow them.
    EnableMenuItem(fileMenu_, kClose, MF_BYCOMMAND | (menu.CloseEnabled ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(fileMenu_, kSort, MF_BYCOMMAND | (menu.SortEnabled ? MF_ENABLED : MF_GRAYED));
    SetMenuDefaultItem(fileMenu_, menu.Default == model::FileMenuDefault::Open ? kOpen : kSort,
                       FALSE);
}

void MainWindow::ShowLabels() {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const model::LabelState& label = model_.LabelOf(static_cast<Label>(i));
        SetWindowTextW(labels_[i], WideFromUtf8(label.Text).c_str());
        // SW_SHOWNA shows a control without activating it, so the focus stays where the user has
        // it.
        ShowWindow(labels_[i], label.Visible ? SW_SHOWNA : SW_HIDE);
    }
}

// The rows' count changes; the selection is shown again where it stands, unscrolled.
void MainWindow::ShowLines(ListId list) {
    const HWND window = ListWindow(list);
    const int count = model_.Lines(list).Count();
    // Changing the count can alter the selection and raise a change notification, which must not
    // pass for the user's choice. The flag is cleared before ShowSelection, which sets and clears
    // it for itself.
    programSelecting_ = true;
    if (ListView_GetItemCount(window) != count) {
        ListView_SetItemCountEx(window, count, LVSICF_NOSCROLL);
    }
    if (count == 0) {
        widestRow_[Slot(list)] = 0;
    }
    FitColumn(Slot(list));
    programSelecting_ = false;
    ShowSelection(list, false);
    // The lines may differ although their number is the same, and the control holds no text it
    // could compare; without this the old rows would stay on the screen.
    InvalidateRect(window, nullptr, FALSE);
}

void MainWindow::ShowSelection(ListId list, bool scroll) {
    const HWND window = ListWindow(list);
    const model::ListBrowsing& browsing = model_.Browsing(list);
    const int count = ListView_GetItemCount(window);
    programSelecting_ = true;
    // The model's selection may lie beyond the rows the control has so far. It then counts as
    // none, and the call with row -1 below clears the selection in all rows.
    const int selected = browsing.Selected < count ? browsing.Selected : -1;
    if (selected >= 0) {
        const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
        ListView_SetItemState(window, selected, both, both);
    } else {
        ListView_SetItemState(window, -1, 0, LVIS_SELECTED);
    }
    // A top row, when the model gives one, wins over bringing the selection into view. The count
    // test also protects the clamp, whose upper bound would otherwise be -1.
    if (scroll && count > 0) {
        if (browsing.Top) {
            // The list scrolls as far as it can towards putting that row at its top.
            RECT row = {};
            ListView_GetItemRect(window, 0, &row, LVIR_BOUNDS);
            const int rowHeight = std::max<int>(1, row.bottom - row.top);
            const int top = std::clamp(*browsing.Top, 0, count - 1);
            // The scroll is relative and in pixels: from top row 10 to row 25 at 14 pixels a row
            // it is 15 * 14 = 210, and a negative value scrolls up. Row 0 above serves only to
            // measure the row height.
            ListView_Scroll(window, 0, (top - ListView_GetTopIndex(window)) * rowHeight);
        } else if (selected >= 0) {
            ListView_EnsureVisible(window, selected, FALSE);
        }
        // Wine's list can leave rows drawn as they stood before the scroll.
        InvalidateRect(window, nullptr, FALSE);
    }
    programSelecting_ = false;
}

void MainWindow::ShowUnitViewer() {
    const LineList& lines = model_.UnitViewer();
    std::wstring text;
    // The edit control breaks lines at CR LF, so the pair goes between lines; none follows the
    // last, which would show as an extra empty line.
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) {
            text += L"\r\n";
        }
        text += WideFromCp1252(lines.View(i));
    }
    SetWindowTextW(unitViewer_, text.c_str());
    if (model_.UnitViewerVisible()) {
        ShowWindow(unitViewer_, SW_SHOWNA);
    } else {
        ShowWindow(unitViewer_, SW_HIDE);
    }
}

// Shows the model's report, or hides the pane when the summary is empty, which is how HideFindings
// leaves it. The window grows first, then the controls change visibility, and findingsShown_ is
// set before Layout, which reads both to divide the height.
void MainWindow::ShowFindings() {
    const model::FindingsReport& report = model_.Findings();
    const bool shown = !report.Summary.empty();
    SetWindowTextW(findingsSummary_, WideFromMessage(report.Summary).c_str());
    SetWindowTextW(blankLinesButton_,
                   WideFromUtf8(model::BlankLinesCaption(report.BlankLinesToAdd)).c_str());
    if (shown && !findingsShown_) {
        MakeRoomForFindings();
    }
    ShowWindow(safeSortButton_, shown && report.OffersSafeSort ? SW_SHOWNA : SW_HIDE);
    ShowWindow(blankLinesButton_, shown && report.BlankLinesToAdd > 0 ? SW_SHOWNA : SW_HIDE);
    ListView_SetItemCountEx(findingsList_, static_cast<int>(report.Rows.size()), 0);
    if (!report.Rows.empty()) {
        const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
        // Selecting the first row normally fills the detail box through LVN_ITEMCHANGED. When row
        // 0 was already selected, or the report has no rows, no such change may come, so
        // ShowFindingDetail is called directly further down.
        ListView_SetItemState(findingsList_, 0, both, both);
        ListView_EnsureVisible(findingsList_, 0, FALSE);
    }
    for (const HWND control : {findingsSummary_, findingsList_, findingDetail_}) {
        ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
    }
    findingsShown_ = shown;
    ShowFindingDetail();
    Layout();
}

// Where the panes cannot give the findings pane enough room, the window grows by the rest.
void MainWindow::MakeRoomForFindings() {
    RECT client = {};
    GetClientRect(window_, &client);
    // At 96 dots per inch the panes' 316 and the findings' 170 need 486; a client height of 434
    // makes the window 52 taller. A maximized window is left as it is, and Layout divides what
    // there is.
    const int wanted = Scaled(kPanesMinimum + kFindingsLeast) - client.bottom;
    if (wanted <= 0 || IsZoomed(window_)) {
        return;
    }
    RECT frame = {};
    GetWindowRect(window_, &frame);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left,
                 frame.bottom - frame.top + wanted, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Puts the selected finding's full text in the box under the list. With no selection, or a row the
// current report does not have, the box is emptied so that no text of an earlier report remains.
void MainWindow::ShowFindingDetail() {
    const auto& rows = model_.Findings().Rows;
    const int row = ListView_GetNextItem(findingsList_, -1, LVNI_SELECTED);
    std::wstring text;
    if (row >= 0 && row < static_cast<int>(rows.size())) {
        text = WideFromMessage(model::FindingText(rows[static_cast<std::size_t>(row)]));
    }
    SetWindowTextW(findingDetail_, text.c_str());
}

std::optional<std::string> MainWindow::ChooseUnit() {
    std::wstring filter = WideFromUtf8(model::kOpenFilterName);
    // The filter is a run of null-terminated pairs of name and pattern, ended by an empty string.
    // The nulls are appended one by one, and the one c_str adds closes the list.
    filter += L'\0';
    filter += WideFromUtf8(model::kOpenFilterPattern);
    filter += L'\0';
    std::wstring chosen(32768, L'\0');
    std::wstring folder;
    if (!lastPath_.empty()) {
        // The last choice is offered again as the file name. It came out of a buffer of this same
        // size, so it fits, and the zeros behind it end the string. For "C:\Units\a.pas" the
        // dialog opens in "C:\Units".
        std::copy(lastPath_.begin(), lastPath_.end(), chosen.begin());
        folder = lastPath_.substr(0, lastPath_.find_last_of(L"\\/"));
    }
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = L"pas";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // The dialog returns false when it is cancelled and when it fails; both count as nothing
    // chosen, and lastPath_ keeps its value.
    if (!GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    // Cuts the buffer at the first null; otherwise the path would carry thousands of nulls into
    // lastPath_ and the model.
    chosen.resize(chosen.find(L'\0'));
    lastPath_ = chosen;
    return Utf8FromWide(chosen);
}

std::filesystem::path MainWindow::ProgramFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit is cut short and the buffer's whole size is returned, so only a
        // smaller length means a complete path. The buffer doubles from 260 to 520 and on. A
        // failure returns 0 and ends the loop with an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void MainWindow::ShowHelp() {
    ShowHelpWindow(window_, font_, model::HelpLines());
}

void MainWindow::ShowAbout(const model::AboutText& about) {
    if (about.Error) {
        ShowSimpleMessage(std::to_string(*about.Error));
    }
    ShowAboutWindow(window_, font_, about.VersionLine, about.Lines);
}

void MainWindow::BeginBusy() {
    // The flag keeps the hourglass through later mouse moves, by way of WM_SETCURSOR; the direct
    // call changes the cursor at once, before the mouse moves.
    busy_ = true;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void MainWindow::EndBusy() {
    // Cleared first, because moving the cursor below causes a WM_SETCURSOR that would bring the
    // hourglass back while the flag is set.
    busy_ = false;
    POINT cursor = {};
    GetCursorPos(&cursor);
    // The cursor of whatever is under it comes back without waiting for the mouse to move.
    SetCursorPos(cursor.x, cursor.y);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

// Empties the message queue and returns, without waiting for more. It runs in the middle of a
// Sort, so the user's commands can reach the model before that Sort has ended; RunSort and
// AddBlankLines turn away a second start by sortRunning_.
void MainWindow::LetEventsRun() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Taking WM_QUIT out of the queue here would hide it from the loop in Run, and the
            // program would go on without a window. Posting it again with its exit code lets that
            // loop end.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

// The main window is the owner, so it takes no input until the box is answered.
int MainWindow::MessageBoxOf(const std::string& text, const std::wstring& title, UINT style) {
    return MessageBoxW(window_, WideFromMessage(text).c_str(), title.c_str(), style);
}

void MainWindow::ShowOutcome(MessageKind kind, const std::string& text) {
    const bool error = kind == MessageKind::Error;
    MessageBoxOf(text, error ? L"Error" : L"Information",
                 MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

// Derived from the file's name on disk, so a renamed program changes the title of its message
// boxes.
std::wstring MainWindow::ApplicationTitle() {
    return WideFromUtf8(
        model::ApplicationTitleFor(Utf8FromWide(ProgramFile().filename().wstring())));
}

void MainWindow::ShowFailure(const std::string& text) {
    MessageBoxOf(text, ApplicationTitle(), MB_OK | MB_ICONSTOP);
}

void MainWindow::ShowSimpleMessage(const std::string& text) {
    MessageBoxOf(text, ApplicationTitle(), MB_OK);
}

void MainWindow::CloseWindow() {
    // Through the close box's own path, after the command that asked has returned.
    PostMessageW(window_, WM_CLOSE, 0, 0);
}

} // namespace kelvane::ui::win32
