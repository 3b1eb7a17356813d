#pragma once

#include "MainWindowModel.h"

#include <QMainWindow>

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;

namespace kelvane::ui {

class FindingsPane;
class LineListModel;
class LineListView;

/// The main window's Qt face: the source, index and sorted lists with their labels, the
/// unit viewer, the open dialog and the menu, showing the window model and handing it the
/// user's commands.
class TfrmKelvane : public QMainWindow, private model::WindowFace {
    Q_OBJECT

public:
    explicit TfrmKelvane(QWidget* parent = nullptr);
    ~TfrmKelvane() override;

    /// True while a Sort runs; Open, Close and Sort chosen meanwhile are ignored.
    bool SortRunning() const { return model_.SortRunning(); }
    const model::MainWindowModel& Model() const { return model_; }

    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    LineListView* ListBox1;
    LineListView* ListBox2;
    LineListView* ListBox3;
    QPlainTextEdit* Memo1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QFileDialog* OpenDialog1;
    QMenu* File1;
    QMenu* Help1;
    QAction* Open1;
    QAction* Close1;
    QAction* Sort1;
    QAction* Exit1;
    QAction* Contents1;
    QAction* About1;
    /// Holds the three panes and the findings pane; the user can move the lines between.
    QSplitter* Splitter1;
    /// Under the three panes: the last Sort's warnings (or, for a Sort that wrote nothing,
    /// its notes), shown only when it has some.
    FindingsPane* Findings;

public slots:
    void Open1Click();
    void Close1Click();
    void Sort1Click();
    void Exit1Click();
    void Contents1Click();
    void About1Click();
    void ListBox1Click();
    void ListBox2Click();
    void ListBox3Click();
    /// A warning or note chosen in the findings pane: its line is selected in the source
    /// list and, where it lands in the sorted file, in the sorted list.
    void FindingsChosen(int finding);
    /// The choice after warnings: the Sort again, in the order that keeps what the compiler
    /// sees.
    void SafeSort1Click();
    /// The choice after a refusal that empty lines would mend: they are added to the source
    /// list, which then shows the mended text, and the Sort runs again.
    void AddBlankLines1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreatePanes();
    void CreateMenus();
    void CreateFindingsPane();
    /// Makes room for the findings pane as it appears, from the panes above it.
    void MakeRoomForFindings();
    void ShowFindings();
    void ShowLabels();
    void ShowSelection(model::ListId list, LineListView* view);
    void ShowUnitViewer();
    void CentreOnScreen();

    // The window model's face.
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

    model::MainWindowModel model_;
    LineListModel* sourceModel_;
    LineListModel* indexModel_;
    LineListModel* sortedModel_;
    bool busy_ = false;
};

} // namespace kelvane::ui
