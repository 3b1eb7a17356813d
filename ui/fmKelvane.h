#pragma once

#include "LineList.h"
#include "ScanState.h"
#include "SortJob.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
class WindowReporter;

/// The main window: the source, index and sorted lists with their labels, the unit
/// viewer, the open dialog and the menu; it owns the lists a Sort works on.
class TfrmKelvane : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmKelvane(QWidget* parent = nullptr);
    ~TfrmKelvane() override;

    /// True while a Sort runs; Open, Close and Sort chosen meanwhile are ignored.
    bool SortRunning() const { return sortRunning_; }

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
    friend class WindowReporter;

    void CreatePanes();
    void CreateMenus();
    void CreateFindingsPane();
    /// Makes room for the findings pane as it appears, from the panes above it.
    void MakeRoomForFindings();
    /// After a Sort: the warnings of a written file, or the notes on why nothing was.
    void ShowFindings(bool written);
    void HideFindings();
    /// The Sort command, in the order the reorder finds when one is given.
    void RunSort(IndexReorder* reorder);
    void CentreOnScreen();
    void FormShow();
    void ResetLabels();
    void ShowLineNumberHint(LineListView* sender);
    void SetLabel(QLabel* label, const QString& text);
    /// Runs a command; a failure is shown to the user and the command ends there.
    void RunCommand(const std::function<void()>& command);
    /// Empties a list and tells its pane.
    void ClearList(LineList& list, LineListModel& model);

    LineList source_;
    LineList index_;
    LineList sorted_;
    ScanState scanState_;
    std::string SourceFileName;
    LineListModel* sourceModel_;
    LineListModel* indexModel_;
    LineListModel* sortedModel_;
    /// Source lines that empty lines were added above before the Sort that follows.
    std::vector<int> blankLinesAdded_;
    bool sortRunning_ = false;
    bool closeAfterSort_ = false;
};

} // namespace kelvane::ui
