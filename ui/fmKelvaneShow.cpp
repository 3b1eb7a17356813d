// The main window shows the window model's state, part by part as the model says it changed.
#include "FindingsPane.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "LineText.h"
#include "fmKelvane.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

namespace kelvane::ui {

using model::Label;
using model::ListId;
using model::Part;

// Line parts are handled before selection parts because one command can change both, and a
// selected row number refers to the new lines. Each part is tested on its own, so a single call
// can refresh several areas of the window.
void TfrmKelvane::Show(model::Parts parts) {
    if (parts.Has(Part::Caption)) {
        setWindowTitle(QString::fromStdString(model_.Caption()));
    }
    if (parts.Has(Part::Menu)) {
        const model::MenuState& menu = model_.Menu();
        Close1->setEnabled(menu.CloseEnabled);
        Sort1->setEnabled(menu.SortEnabled);
        File1->setDefaultAction(menu.Default == model::FileMenuDefault::Open ? Open1 : Sort1);
    }
    if (parts.Has(Part::Labels)) {
        ShowLabels();
    }
    if (parts.Has(Part::SourceLines)) {
        sourceModel_->Reset();
    }
    if (parts.Has(Part::IndexLines)) {
        indexModel_->Reset();
    }
    if (parts.Has(Part::IndexEntriesAdded)) {
        // SyncAdded runs first so the list is scrolled after the new entries are in it. Without a
        // remembered top row it goes to row 0.
        indexModel_->SyncAdded();
        ListBox2->SetTopRow(model_.Browsing(ListId::Index).Top.value_or(0));
    }
    if (parts.Has(Part::SortedLines)) {
        sortedModel_->Reset();
    }
    if (parts.Has(Part::SourceSelection)) {
        ShowSelection(ListId::Source, ListBox1);
    }
    if (parts.Has(Part::SortedSelection)) {
        ShowSelection(ListId::Sorted, ListBox3);
    }
    if (parts.Has(Part::Hints)) {
        ListBox1->setToolTip(QString::fromStdString(model_.Browsing(ListId::Source).Hint));
        ListBox3->setToolTip(QString::fromStdString(model_.Browsing(ListId::Sorted).Hint));
    }
    if (parts.Has(Part::UnitViewer)) {
        ShowUnitViewer();
    }
    if (parts.Has(Part::Findings)) {
        ShowFindings();
    }
}

void TfrmKelvane::ShowLabels() {
    QLabel* const labels[] = {Label1, Label2, Label3, Label4, Label5, Label6};
    // The array follows the order of the Label enum, so n serves both as index and as enum value;
    // reordering either one puts texts on the wrong labels.
    for (int n = 0; n < 6; ++n) {
        const model::LabelState& state = model_.LabelOf(static_cast<Label>(n));
        QLabel* label = labels[n];
        const QString text = QString::fromStdString(state.Text);
        if (label->text() != text) {
            label->setText(text);
            // The count labels fit their text; the index pane's instruction wraps at its width.
            if (!label->wordWrap()) {
                label->adjustSize();
            }
        }
        label->setVisible(state.Visible);
    }
}

void TfrmKelvane::ShowSelection(ListId list, LineListView* view) {
    const model::ListBrowsing& browsing = model_.Browsing(list);
    view->SelectRow(browsing.Selected);
    if (browsing.Top) {
        view->SetTopRow(*browsing.Top);
    }
}

// The text is rebuilt whole, even while the viewer is hidden. Joining puts line breaks between
// lines only, so the last line is not followed by an extra empty one.
void TfrmKelvane::ShowUnitViewer() {
    Memo1->setVisible(model_.UnitViewerVisible());
    const LineList& lines = model_.UnitViewer();
    QStringList shown;
    shown.reserve(lines.Count());
    for (int line = 0; line < lines.Count(); ++line) {
        shown.append(DisplayText(lines.View(line)));
    }
    Memo1->setPlainText(shown.join(QLatin1Char('\n')));
}

} // namespace kelvane::ui
