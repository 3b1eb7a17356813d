// The line under the panes that tells what a Sort found: the warnings of the sorted file it
// wrote, or the notes on why it wrote none. It opens their list; choosing one shows its line.
#include "DiagnoseSort.h"
#include "LineListView.h"
#include "LineText.h"
#include "fmKelvane.h"

#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace kelvane::ui {
namespace {

using diagnostics::Diagnostic;

QString Summary(std::size_t count, bool written) {
    if (written) {
        return count == 1
                   ? QStringLiteral("1 warning: the sorted file may not compile")
                   : QStringLiteral("%1 warnings: the sorted file may not compile").arg(count);
    }
    return count == 1 ? QStringLiteral("1 note: why the sorted file was not written")
                      : QStringLiteral("%1 notes: why the sorted file was not written").arg(count);
}

// Lines counted from 0, as the index entries and the lists' hints count them.
QString ItemText(const Diagnostic& finding) {
    QString text = QStringLiteral("Line %1: %2")
                       .arg(finding.Line)
                       .arg(DisplayText(diagnostics::RenderText(finding, 0)));
    // A menu takes "&" for the mark of an accelerator letter.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

const QString TfrmKelvane::kSafeSortCaption =
    QStringLiteral("Sort again, moving only what keeps the compiled code the same (no warnings)");

void TfrmKelvane::CreateFindingsLine(QVBoxLayout& layout) {
    SpeedButton1 = new QToolButton(layout.parentWidget());
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton1->setPopupMode(QToolButton::InstantPopup);
    PopupMenu1 = new QMenu(SpeedButton1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SpeedButton1->setMenu(PopupMenu1);
    // Hidden, it takes no room: the panes keep their design heights until a Sort finds
    // something to tell.
    SpeedButton1->hide();
    layout.addWidget(SpeedButton1, 0, Qt::AlignLeft);
}

void TfrmKelvane::ShowFindings(bool written) {
    HideFindings();
    try {
        findings_ = diagnostics::DiagnoseSort(source_, index_, scanState_, written);
    } catch (const std::exception&) {
        // The findings only add to what the Sort has shown; without them nothing is lost.
        findings_.clear();
    }
    if (findings_.empty()) {
        return;
    }
    // The way past the warnings comes first: a Sort that gives none of them.
    if (written) {
        QAction* safe = PopupMenu1->addAction(kSafeSortCaption);
        safe->setObjectName(QStringLiteral("SafeSort1"));
        connect(safe, &QAction::triggered, this, &TfrmKelvane::SafeSort1Click);
        PopupMenu1->addSeparator();
    }
    for (std::size_t i = 0; i < findings_.size(); ++i) {
        QAction* item = PopupMenu1->addAction(ItemText(findings_[i]));
        connect(item, &QAction::triggered, this, [this, i] { PopupMenu1Click(int(i)); });
    }
    SpeedButton1->setText(Summary(findings_.size(), written));
    SpeedButton1->show();
}

void TfrmKelvane::HideFindings() {
    findings_.clear();
    PopupMenu1->clear();
    SpeedButton1->hide();
}

void TfrmKelvane::PopupMenu1Click(int finding) {
    if (finding < 0 || finding >= int(findings_.size())) {
        return;
    }
    const Diagnostic& chosen = findings_[std::size_t(finding)];
    ListBox1->SelectRow(chosen.Line);
    ListBox1->SetTopRow(chosen.Line - 3);
    // A line with no place in the sorted file leaves nothing selected there.
    ListBox3->SelectRow(chosen.SortedLine);
    if (chosen.SortedLine >= 0) {
        ListBox3->SetTopRow(chosen.SortedLine - 3);
    }
}

} // namespace kelvane::ui
