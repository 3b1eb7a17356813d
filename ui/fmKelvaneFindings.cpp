// The findings pane under the three panes: what a Sort found, shown as the window model
// reports it, and the room the pane takes from the panes above it.
#include "FindingsPane.h"
#include "fmKelvane.h"

#include <QSplitter>

namespace kelvane::ui {

void TfrmKelvane::CreateFindingsPane() {
    Findings = new FindingsPane(Splitter1);
    Splitter1->addWidget(Findings);
    connect(Findings, &FindingsPane::FindingChosen, this, &TfrmKelvane::FindingsChosen);
    connect(Findings, &FindingsPane::SafeSortChosen, this, &TfrmKelvane::SafeSort1Click);
    connect(Findings, &FindingsPane::BlankLinesChosen, this, &TfrmKelvane::AddBlankLines1Click);
}

void TfrmKelvane::ShowFindings() {
    const bool wasHidden = Findings->isHidden();
    Findings->Show(model_.Findings());
    if (wasHidden && !Findings->isHidden()) {
        MakeRoomForFindings();
    }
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

} // namespace kelvane::ui
