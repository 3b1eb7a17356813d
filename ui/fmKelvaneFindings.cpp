// The findings pane under the three panes: what a Sort found (the warnings of the sorted file
// it wrote, or the notes on why it wrote none), the choices that deal with them, and the
// lines a chosen finding points at.
#include "DiagnoseSort.h"
#include "FindingsPane.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "fmKelvane.h"

#include <QLabel>
#include <QSplitter>

#include <exception>

namespace kelvane::ui {
void TfrmKelvane::CreateFindingsPane() {
    Findings = new FindingsPane(Splitter1);
    Splitter1->addWidget(Findings);
    connect(Findings, &FindingsPane::FindingChosen, this, &TfrmKelvane::FindingsChosen);
    connect(Findings, &FindingsPane::SafeSortChosen, this, &TfrmKelvane::SafeSort1Click);
    connect(Findings, &FindingsPane::BlankLinesChosen, this, &TfrmKelvane::AddBlankLines1Click);
}

void TfrmKelvane::ShowFindings(bool written) {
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
    const bool wasHidden = Findings->isHidden();
    Findings->Show(
        ReportFindings(findings, written, static_cast<int>(mend), blankLinesAdded_, lists));
    blankLinesAdded_.clear();
    if (wasHidden && !Findings->isHidden()) {
        MakeRoomForFindings();
    }
}

void TfrmKelvane::HideFindings() {
    Findings->Clear();
}

void TfrmKelvane::MakeRoomForFindings() {
    QList<int> sizes = Splitter1->sizes();
    const int panes = sizes[0] + sizes[1] + sizes[2];
    const int wanted = std::max(Findings->minimumSizeHint().height(), panes / 3);
    int room = 0;
    for (int pane = 0; pane < 3; ++pane) {
        const int minimum = Splitter1->widget(pane)->minimumHeight();
        const int given =
            std::min(sizes[pane] - minimum, wanted * sizes[pane] / std::max(panes, 1));
        sizes[pane] -= std::max(given, 0);
        room += std::max(given, 0);
    }
    sizes[3] = room;
    // Where the panes cannot give enough, the splitter's minimum makes the window taller.
    Splitter1->setSizes(sizes);
}

void TfrmKelvane::FindingsChosen(int finding) {
    if (finding < 0 || finding >= Findings->RowCount()) {
        return;
    }
    const FindingRow& chosen = Findings->Finding(finding);
    ListBox1->SelectRow(chosen.Line);
    ListBox1->SetTopRow(chosen.Line - 3);
    // A line with no place in the sorted file leaves nothing selected there.
    ListBox3->SelectRow(chosen.SortedLine);
    if (chosen.SortedLine >= 0) {
        ListBox3->SetTopRow(chosen.SortedLine - 3);
    }
}

void TfrmKelvane::AddBlankLines1Click() {
    if (sortRunning_) {
        return;
    }
    RunCommand([this] {
        std::vector<int> added;
        LineList mended = WithMissingBlankLines(source_, added);
        if (added.empty()) {
            return;
        }
        source_ = std::move(mended);
        ClearList(index_, *indexModel_);
        ClearList(sorted_, *sortedModel_);
        sourceModel_->Reset();
        SetLabel(Label1, QStringLiteral("Pre-sorted line count - %1").arg(source_.Count()));
        blankLinesAdded_ = std::move(added);
    });
    if (!blankLinesAdded_.empty()) {
        RunSort(nullptr);
    }
}

} // namespace kelvane::ui
