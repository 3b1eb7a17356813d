// The main window's Sort: the engine's effects carried into the window's state, and what
// the Sort found told in the findings pane.
#include "MainWindowModel.h"

#include "DiagnoseSort.h"
#include "EngineError.h"
#include "SafeOrder.h"
#include "SortCommand.h"
#include "WindowTexts.h"

#include <chrono>
#include <exception>

namespace kelvane::ui::model {

/// Carries a Sort's effects into the window's state. Entries arriving in the index list are
/// shown, and the window repaints, about once per screen frame: letting events run after
/// every one of 100k entries would cost more than the Sort itself.
class MainWindowModel::Reporter : public SortReporter {
public:
    explicit Reporter(MainWindowModel& window) : window_(window) {}

    static constexpr std::chrono::milliseconds kFrame{16};

    void BeginBusy() override {
        window_.face_.BeginBusy();
        busy_ = true;
    }
    void EndBusy() override {
        window_.ShowChanges();
        if (busy_) {
            busy_ = false;
            window_.face_.EndBusy();
        }
    }
    void ListReset(SortedListId list) override {
        window_.Changed(list == SortedListId::Index ? Part::IndexLines : Part::SortedLines);
    }
    void EntryAdded(int topRow) override {
        window_.BrowsingOf(ListId::Index).Top = topRow;
        window_.Changed(Part::IndexEntriesAdded);
    }
    void Yield() override {
        const auto now = std::chrono::steady_clock::now();
        if (yielded_ && now - lastYield_ < kFrame) {
            return;
        }
        window_.ShowChanges();
        window_.face_.LetEventsRun();
        yielded_ = true;
        lastYield_ = std::chrono::steady_clock::now();
    }
    void SelectSourceLine(int line) override { window_.Select(ListId::Source, line, std::nullopt); }
    void SetUnitCountText(const std::string& text) override {
        window_.SetLabel(Label::IndexCount, text);
    }
    void SetSortedCountText(const std::string& text) override {
        window_.SetLabel(Label::SortedCount, text);
    }
    void ShowMessage(MessageKind kind, const std::string& text) override {
        window_.ShowChanges();
        window_.face_.ShowOutcome(kind, WithPlainLineBreaks(text));
    }
    void ShowEmptyUnitViewer() override {
        window_.unitViewerVisible_ = true;
        window_.unitViewer_.Clear();
        window_.Changed(Part::UnitViewer);
    }
    void ShowInstructionLabels() override {
        window_.SetLabelVisible(Label::IndexHelp, true);
        window_.SetLabelVisible(Label::SortedHelp, true);
    }

private:
    MainWindowModel& window_;
    std::chrono::steady_clock::time_point lastYield_;
    bool yielded_ = false;
    bool busy_ = false;
};

void MainWindowModel::Sort() {
    RunSort(nullptr);
}

void MainWindowModel::SafeSort() {
    diagnostics::UnitFacts facts;
    diagnostics::SafeIndexOrder order(
        [&facts](const LineList& source) -> const diagnostics::UnitFacts& {
            facts = diagnostics::ReadOrderFacts(source);
            return facts;
        });
    RunSort(&order);
}

void MainWindowModel::RunSort(IndexReorder* reorder) {
    if (sortRunning_) {
        return;
    }
    sortRunning_ = true;
    HideFindings();
    bool written = false;
    bool textToTell = false; // written, refused by a check, or stopped by the text's layout
    Run([this, reorder, &written, &textToTell] {
        Reporter reporter(*this);
        SortJob job{source_, index_, sorted_, scanState_, sourceFileName_, reporter};
        job.Reorder = reorder;
        try {
            written = SortCommand(job) == SortOutcome::Written;
            textToTell = true;
        } catch (const EngineError& error) {
            textToTell = error.FromTheText();
            throw;
        }
    });
    sortRunning_ = false;
    if (closeAfterSort_) {
        closeAfterSort_ = false;
        face_.CloseWindow();
        return;
    }
    // After the outcome's own message: what the sort would break, or why it did not write,
    // comes without another one. A failed write is no fault of the text.
    if (textToTell) {
        ShowFindings(written);
        ShowChanges();
    }
    blankLinesAdded_.clear();
}

void MainWindowModel::ShowFindings(bool written) {
    std::vector<diagnostics::Diagnostic> findings;
    std::size_t mend = 0;
    try {
        // A Sort that found no code unit wrote the text as it was: a keyword in capitals
        // may be why.
        findings = written && index_.Count() == 0
                       ? diagnostics::ExplainNothingSorted(source_)
                       : diagnostics::DiagnoseSort(source_, index_, scanState_, written);
        mend = written ? 0 : diagnostics::MendBlankLines(source_).size();
    } catch (const std::exception&) {
        // The findings only add to what the Sort has shown; without them nothing is lost.
        findings.clear();
    }
    const SortedLists lists{index_, scanState_, source_.Count(), sorted_.Count()};
    findings_ = ReportFindings(findings, written, static_cast<int>(mend), blankLinesAdded_, lists);
    blankLinesAdded_.clear();
    Changed(Part::Findings);
}

void MainWindowModel::HideFindings() {
    if (findings_.Summary.empty() && findings_.Rows.empty()) {
        return;
    }
    findings_ = FindingsReport();
    Changed(Part::Findings);
}

void MainWindowModel::AddBlankLines() {
    if (sortRunning_) {
        return;
    }
    Run([this] {
        std::vector<int> added;
        LineList mended = WithMissingBlankLines(source_, added);
        if (added.empty()) {
            return;
        }
        source_ = std::move(mended);
        ClearList(ListId::Index);
        ClearList(ListId::Sorted);
        Changed(Part::SourceLines);
        SetLabel(Label::SourceCount, kSourceCountPrefix + std::to_string(source_.Count()));
        blankLinesAdded_ = std::move(added);
    });
    if (!blankLinesAdded_.empty()) {
        RunSort(nullptr);
    }
}

} // namespace kelvane::ui::model
