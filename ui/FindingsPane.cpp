/*
 * Builds the findings pane and fills it from one report at a time. Show puts the summary and the
 * offers into the widgets, hands the rows to the model and makes the first row current; from then
 * on each change of the current row refills the detail box. Activating a row or pressing a button
 * only emits a signal, and Finding and BlankLinesOffered give a receiver the data behind it.
 */
#include "FindingsPane.h"

#include "FindingsModel.h"
#include "WindowTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvane::ui {
namespace {

// The list's minimum height is worked out from this many rows.
constexpr int kRowsAtLeast = 4;
constexpr int kDetailLines = 3;

// The parent owns the button. It starts hidden because the report given to Show decides whether
// its choice is offered.
QPushButton* MakeButton(const QString& name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Enter presses the focused button, as Space does, outside a dialog too.
    button->setAutoDefault(true);
    button->hide();
    return button;
}

} // namespace

FindingsPane::FindingsPane(QWidget* parent) : QFrame(parent), model_(new FindingsModel(this)) {
    setObjectName(QStringLiteral("FindingsPane"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("FindingsSummary"));
    SafeSortButton = MakeButton(QStringLiteral("SafeSort1"), this);
    SafeSortButton->setText(QString::fromLatin1(model::kSafeSortCaption));
    SafeSortButton->setToolTip(QString::fromLatin1(model::kSafeSortHint));
    BlankLinesButton = MakeButton(QStringLiteral("AddBlankLines1"), this);

    List = new QTreeView(this);
    List->setObjectName(QStringLiteral("FindingsList"));
    List->setModel(model_);
    List->setRootIsDecorated(false);
    // Lets the tree measure one row and use that height for the rest, instead of asking for the
    // height of thousands.
    List->setUniformRowHeights(true);
    List->setItemsExpandable(false);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setTextElideMode(Qt::ElideRight);
    // The finding's text takes whatever width is left, which is why SizeColumns sets only the
    // other two columns.
    List->header()->setStretchLastSection(true);
    List->header()->setSectionsMovable(false);

    Detail = new QPlainTextEdit(this);
    Detail->setObjectName(QStringLiteral("FindingDetail"));
    Detail->setReadOnly(true);
    Detail->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Neither Tab nor a click moves the keyboard focus here, so the arrow keys stay with the rows.
    Detail->setFocusPolicy(Qt::NoFocus);
    Detail->setFrameStyle(QFrame::NoFrame);
    Detail->setBackgroundRole(QPalette::Window);
    // The viewport would otherwise fill itself with its own background and cover the pane's.
    Detail->viewport()->setAutoFillBackground(false);
    // A fixed height, so that a long text never takes the rows' room.
    // The box scrolls by whole lines: a part of a line too few would show a scroll bar.
    Detail->setFixedHeight((kDetailLines + 1) * Detail->fontMetrics().lineSpacing() +
                           2 * static_cast<int>(Detail->document()->documentMargin()));

    auto* choices = new QHBoxLayout;
    // The stretch gives the summary the spare width and keeps the buttons at the right edge.
    choices->addWidget(Summary, 1);
    choices->addWidget(BlankLinesButton);
    choices->addWidget(SafeSortButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 2, 3, 2);
    layout->setSpacing(2);
    layout->addLayout(choices);
    layout->addWidget(List, 1);
    layout->addWidget(Detail);

    connect(List, &QTreeView::activated, this,
            [this](const QModelIndex& index) { emit FindingChosen(index.row()); });
    // The selection model exists only once setModel has run, and another setModel call would put a
    // new one in its place, leaving this connection on the old.
    connect(List->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FindingsPane::ShowDetail);
    connect(SafeSortButton, &QPushButton::clicked, this, &FindingsPane::SafeSortChosen);
    connect(BlankLinesButton, &QPushButton::clicked, this, &FindingsPane::BlankLinesChosen);
    // SafeSortButton was created first, so the default order would visit it first; this makes Tab
    // follow the layout: blank lines, safe sort, rows.
    setTabOrder(BlankLinesButton, SafeSortButton);
    setTabOrder(SafeSortButton, List);
    hide();
}

void FindingsPane::Show(FindingsReport report) {
    // The summary alone decides: without one the pane is hidden even if the report carries rows.
    if (report.Summary.empty()) {
        Clear();
        return;
    }
    Summary->setText(QString::fromStdString(report.Summary));
    SafeSortButton->setVisible(report.OffersSafeSort);
    blankLinesOffered_ = report.BlankLinesToAdd;
    BlankLinesButton->setText(QString::fromStdString(model::BlankLinesCaption(blankLinesOffered_)));
    BlankLinesButton->setVisible(blankLinesOffered_ > 0);
    // The rows are moved out of the report here, so from this point their number is asked of the
    // model.
    model_->SetRows(std::move(report.Rows));
    SizeColumns();
    if (model_->rowCount() > 0) {
        // SetRows left the list without a current row; this picks the first and, through
        // currentRowChanged, fills the detail box.
        List->setCurrentIndex(model_->index(0, 0));
    }
    // Called directly as well, because a model reset clears the current row without a signal: a
    // report with no rows would otherwise leave the previous report's text in the box.
    ShowDetail();
    show();
}

void FindingsPane::Clear() {
    hide();
    model_->SetRows({});
    blankLinesOffered_ = 0;
    SafeSortButton->hide();
    BlankLinesButton->hide();
    Summary->clear();
    Detail->clear();
}

int FindingsPane::RowCount() const {
    return model_->rowCount();
}

// The reference points into the model's vector, so the next Show or Clear ends its life; copy the
// finding to keep it longer. The row is not range-checked.
const FindingRow& FindingsPane::Finding(int row) const {
    return model_->Row(row);
}

// Reads the current row from the list rather than from the signal's arguments, so Show can call it
// too.
void FindingsPane::ShowDetail() {
    const QModelIndex current = List->currentIndex();
    Detail->setPlainText(current.isValid() ? model_->RowText(current.row()) : QString());
}

// Measured from the font rather than from the rows, which may be thousands.
void FindingsPane::SizeColumns() {
    const QFontMetrics metrics(List->font());
    // The design font's own average width is not to be trusted (hundreds of pixels).
    const int margin = 3 * metrics.horizontalAdvance(QLatin1Char('x'));
    const int mark = List->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, List);
    // With an x 6 pixels wide and a 16-pixel icon, margin is 18 and the column gets 16 + 36 = 52
    // pixels beside the word itself.
    List->setColumnWidth(FindingsModel::KindColumn,
                         mark + metrics.horizontalAdvance(QStringLiteral("warning")) + 2 * margin);
    List->setColumnWidth(FindingsModel::LineColumn,
                         metrics.horizontalAdvance(QStringLiteral("Line 0000000")) + margin);
    // Room for the header and a few rows, whatever the splitter leaves the pane.
    const int row = std::max(metrics.height(), mark) + 2;
    // For example, a font 13 pixels high beside a 16-pixel icon makes row 18, so four rows ask for
    // 72 pixels on top of the header and the frame.
    List->setMinimumHeight(List->header()->sizeHint().height() + kRowsAtLeast * row +
                           2 * List->frameWidth());
}

} // namespace kelvane::ui
