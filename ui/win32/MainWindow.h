#pragma once

#include "MainWindowModel.h"

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <string>

namespace kelvane::ui::win32 {

/// The main window on Windows' own controls: the three panes, the unit viewer, the findings
/// pane, the menu and the dialogs, each showing what the model holds and passing clicks and
/// keys on to its commands.
class MainWindow : public model::WindowFace {
public:
    explicit MainWindow(HINSTANCE instance);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    /// Shows the window and runs its messages until it closes; the program's exit code.
    int Run(int showCommand);

    void Show(model::Parts parts) override;
    std::optional<std::string> ChooseUnit() override;
    std::filesystem::path ProgramFile() override;
    void ShowHelp() override;
    void ShowAbout(const model::AboutText& about) override;
    void BeginBusy() override;
    void EndBusy() override;
    void LetEventsRun() override;
    void ShowOutcome(MessageKind kind, const std::string& text) override;
    void ShowFailure(const std::string& text) override;
    void ShowSimpleMessage(const std::string& text) override;
    void CloseWindow() override;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Create();
    void CreateMenus();
    void CreatePanes();
    void CreateFindingsPane();
    HWND MakeControl(const wchar_t* type, const wchar_t* text, DWORD style, DWORD extended, int id);
    HWND MakeLineList(int id);
    void Layout();
    void Paint();
    void Dispatch(MSG& msg);
    void Command(int id, int code);
    LRESULT Notify(const NMHDR& header);
    void ListText(model::ListId list, NMLVDISPINFOW& info);
    void FindingText(NMLVDISPINFOW& info);
    void UserChangedSelection(model::ListId list, const NMLISTVIEW& change);
    void FitColumn(std::size_t slot);
    LRESULT DrawSelectedRow(NMLVCUSTOMDRAW& draw);

    void ShowMenu();
    void ShowLabels();
    void ShowLines(model::ListId list);
    void ShowSelection(model::ListId list, bool scroll);
    void ShowUnitViewer();
    void ShowFindings();
    void ShowFindingDetail();
    void MakeRoomForFindings();
    HWND ListWindow(model::ListId list) const;
    std::wstring ApplicationTitle();
    int MessageBoxOf(const std::string& text, const std::wstring& title, UINT style);

    HINSTANCE instance_;
    model::MainWindowModel model_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HACCEL accelerators_ = nullptr;
    HMENU fileMenu_ = nullptr;
    HMENU helpMenu_ = nullptr;
    std::array<HWND, 3> lists_ = {};
    std::array<HWND, 6> labels_ = {};
    HWND unitViewer_ = nullptr;
    HWND tips_ = nullptr;
    HWND findingsSummary_ = nullptr;
    HWND safeSortButton_ = nullptr;
    HWND blankLinesButton_ = nullptr;
    HWND findingsList_ = nullptr;
    HWND findingDetail_ = nullptr;
    HIMAGELIST marks_ = nullptr;
    bool findingsShown_ = false;
    /// The tops of the three panes and of the findings pane, and the client area's bottom.
    std::array<int, 5> paneEdges_ = {};
    /// The program's own selections and scrolling, which are not the user's choice.
    bool programSelecting_ = false;
    bool busy_ = false;
    /// The control that had the keyboard when the window was last deactivated.
    HWND focus_ = nullptr;
    /// The text of the row a list asked for last, which it reads after the call.
    std::array<std::wstring, 3> rowText_;
    std::wstring findingText_;
    std::wstring tipText_;
    /// Each list's widest row drawn so far, for the horizontal scroll.
    std::array<int, 3> widestRow_ = {};
    /// The font's line height.
    int lineHeight_ = 13;
    HDC measure_ = nullptr;
    std::wstring lastPath_;
};

} // namespace kelvane::ui::win32
