/*
 * Builds the main window in code: three list panes above a findings pane in a vertical splitter,
 * the menus, the file dialog, and the window's size and place. Design coordinates go through
 * FormScale, and PaneAnchors then keeps the controls in place as the panes change size. The
 * constructor's order matters: the panes need the list models, and the shortcut guard needs the
 * menu items. Showing and closing are passed on to the window model, which may refuse a close.
 */
#include "fmKelvane.h"

#include "FindingsPane.h"
#include "FormFont.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "MenuShortcutGuard.h"
#include "PaneAnchors.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>

namespace kelvane::ui {
namespace {

// The outer size serves only to centre the window; its real size comes from the client size and
// the menu bar's height.
constexpr int kOuterWidth = 652;
constexpr int kOuterHeight = 480;
// The design's client area below the menu: the three panes and the window's width.
constexpr int kClientWidth = 644;
// With two edge panes of 144, this leaves 434 - 288 = 146 for the middle pane and the splitter
// handles.
constexpr int kPanesHeight = 434;
constexpr int kEdgePaneHeight = 144;
// The least the panes shrink to: each list keeps a few rows and its labels stay in view.
constexpr int kEdgePaneMinimum = 96;
constexpr int kIndexPaneMinimum = 124;
// The lists keep this much of their design width.
constexpr int kNarrowestClient = kClientWidth - 150;

QFrame* MakePanel(const QString& name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// Labels keep their distance from the pane's right edge, beside the list that stretches.
QLabel* MakeLabel(const QString& name, PaneAnchors& anchors, QWidget* pane, QPoint place) {
    auto* label = new QLabel(pane);
    label->setObjectName(name);
    label->move(place);
    // Anchor records the current geometry as the design place, so the label has to be moved first.
    // Its size may still change later, because a label anchored this way keeps the length it has
    // at each resize.
    anchors.Anchor(*label, PaneAnchors::Right | PaneAnchors::Top);
    return label;
}

QAction* MakeItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

} // namespace

TfrmKelvane::TfrmKelvane(QWidget* parent) : QMainWindow(parent), model_(*this) {
    setObjectName(QStringLiteral("frmKelvane"));
    setWindowTitle(QString::fromStdString(model_.Caption()));
    // Must come before the panes are made: the scales here and in CreatePanes are built from
    // font().
    setFont(FormFont());
    // The list models have to exist before CreatePanes, which hands them to the views.
    sourceModel_ = new LineListModel(model_.Lines(model::ListId::Source), this);
    indexModel_ = new LineListModel(model_.Lines(model::ListId::Index), this);
    sortedModel_ = new LineListModel(model_.Lines(model::ListId::Sorted), this);

    CreatePanes();
    CreateMenus();
    Show(model::Part::Menu);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilter(QStringLiteral("Pascal files (*.pas)"));
    OpenDialog1->setDefaultSuffix(QStringLiteral("pas"));
    OpenDialog1->setDirectory(QDir::homePath());

    // The guard keeps the key sequences as they are now, so a shortcut changed later would have to
    // be given to it as well. The window owns it as its parent, which is why no pointer is kept.
    new MenuShortcutGuard(this, {Open1->shortcut(), Close1->shortcut(), Sort1->shortcut()});

    const FormScale scale(font());
    // A main window's size includes its menu bar, so the bar's height is added to keep the full
    // design height for the panes.
    resize(scale.X(kClientWidth), scale.Y(kPanesHeight) + menuBar()->sizeHint().height());
    CentreOnScreen();
}

TfrmKelvane::~TfrmKelvane() = default;

// Builds the splitter and its panes first, then the anchors, and only then the controls, since
// each control is anchored to its pane's design size as it is made.
void TfrmKelvane::CreatePanes() {
    const FormScale scale(font());
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Dragging a handle stops at a pane's minimum size instead of folding the pane away.
    Splitter1->setChildrenCollapsible(false);
    // Thin lines between the panes: the middle pane gives up their height.
    Splitter1->setHandleWidth(3);
    Panel1 = MakePanel(QStringLiteral("Panel1"), Splitter1);
    Panel2 = MakePanel(QStringLiteral("Panel2"), Splitter1);
    Panel3 = MakePanel(QStringLiteral("Panel3"), Splitter1);
    Panel1->setMinimumSize(scale.X(kNarrowestClient), scale.Y(kEdgePaneMinimum));
    Panel2->setMinimumSize(scale.X(kNarrowestClient), scale.Y(kIndexPaneMinimum));
    Panel3->setMinimumSize(scale.X(kNarrowestClient), scale.Y(kEdgePaneMinimum));
    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(Panel2);
    Splitter1->addWidget(Panel3);
    // The findings pane has to be the splitter's fourth widget: stretch index 3 and the fourth
    // size below refer to it, and the tab order at the end uses its button.
    CreateFindingsPane();
    // A taller window gives every list more rows; the findings pane keeps what it was given.
    for (int pane = 0; pane < 3; ++pane) {
        Splitter1->setStretchFactor(pane, 1);
    }
    Splitter1->setStretchFactor(3, 0);
    // Two handles lie between the three list panes. Unscaled they take 6, so the sizes are 144,
    // 140 and 144, which with the handles make up 434. The findings pane starts with nothing.
    const int handles = 2 * Splitter1->handleWidth();
    Splitter1->setSizes({scale.Y(kEdgePaneHeight),
                         scale.Y(kPanesHeight) - 2 * scale.Y(kEdgePaneHeight) - handles,
                         scale.Y(kEdgePaneHeight), 0});
    setCentralWidget(Splitter1);

    const int paneWidth = scale.X(kClientWidth);
    // This design height still includes the handles, 146 unscaled against the 140 the pane is
    // given. The anchors see a growth of -6, so a list designed 140 high is placed 134 high and
    // keeps its margin to the pane's bottom edge.
    const int middleHeight = scale.Y(kPanesHeight) - 2 * scale.Y(kEdgePaneHeight);
    // Each PaneAnchors is a child of its panel and is deleted with it. The panel need not have its
    // design size yet, as every resize places the controls afresh from their design geometry.
    auto& anchors1 = *new PaneAnchors(*Panel1, {paneWidth, scale.Y(kEdgePaneHeight)});
    auto& anchors2 = *new PaneAnchors(*Panel2, {paneWidth, middleHeight});
    auto& anchors3 = *new PaneAnchors(*Panel3, {paneWidth, scale.Y(kEdgePaneHeight)});

    // The lists take whatever their panes grow by.
    const auto makeList = [&](const QString& name, QFrame* pane, PaneAnchors& anchors,
                              LineListModel* model, int width, int height) {
        auto* list = new LineListView(pane);
        list->setObjectName(name);
        // Set before Anchor, which takes this rectangle as the design place and may at once
        // stretch or shrink it to the pane's present size.
        list->setGeometry(scale.Rect(3, 2, width, height));
        list->SetItemHeight(scale.Y(LineListView::kItemHeight));
        list->setModel(model);
        anchors.Anchor(*list, PaneAnchors::Left | PaneAnchors::Right | PaneAnchors::Top |
                                  PaneAnchors::Bottom);
        return list;
    };
    ListBox1 = makeList(QStringLiteral("ListBox1"), Panel1, anchors1, sourceModel_, 370, 139);
    ListBox2 = makeList(QStringLiteral("ListBox2"), Panel2, anchors2, indexModel_, 369, 140);
    ListBox3 = makeList(QStringLiteral("ListBox3"), Panel3, anchors3, sortedModel_, 368, 140);
    ListBox1->SetShowHint(true);
    ListBox3->SetShowHint(true);
    connect(ListBox1, &LineListView::UserSelected, this, &TfrmKelvane::ListBox1Click);
    connect(ListBox2, &LineListView::UserSelected, this, &TfrmKelvane::ListBox2Click);
    connect(ListBox3, &LineListView::UserSelected, this, &TfrmKelvane::ListBox3Click);

    // The labels start at 400, clear of the lists, which end at 373 or less (3 + 370).
    const QPoint countPlace(scale.X(400), scale.Y(21));
    const QPoint instructionPlace(scale.X(400), scale.Y(80));
    Label1 = MakeLabel(QStringLiteral("Label1"), anchors1, Panel1, countPlace);
    Label5 = MakeLabel(QStringLiteral("Label5"), anchors1, Panel1, instructionPlace);
    Label2 = MakeLabel(QStringLiteral("Label2"), anchors2, Panel2, countPlace);
    Label4 = MakeLabel(QStringLiteral("Label4"), anchors2, Panel2, {scale.X(400), scale.Y(95)});
    Label3 = MakeLabel(QStringLiteral("Label3"), anchors3, Panel3, countPlace);
    Label6 = MakeLabel(QStringLiteral("Label6"), anchors3, Panel3, instructionPlace);
    Label4->setWordWrap(true);
    ShowLabels();
    // The height of wrapped text depends on the text and on word wrap, so this comes after both
    // ShowLabels and setWordWrap. The anchors keep the new size, as the label stretches in neither
    // direction.
    Label4->resize(scale.X(216), Label4->heightForWidth(scale.X(216)));

    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(scale.Rect(376, 4, 257, 138));
    // Without the left edge the memo keeps its width and moves with the pane's right side, while
    // its height stretches.
    anchors2.Anchor(*Memo1, PaneAnchors::Right | PaneAnchors::Top | PaneAnchors::Bottom);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the sorted list, as Shift+Tab moves back, rather than typing a tab.
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(QStringLiteral("Memo1"));
    Memo1->hide();
    // When shown, the memo must cover Label2 and Label4: both start at 400, inside its span from
    // 376 to 633.
    Memo1->raise();

    // Each call places its second widget right after its first, so the chain has to be set from
    // front to back. While the memo is hidden, Tab passes over it.
    setTabOrder(ListBox1, ListBox2);
    setTabOrder(ListBox2, Memo1);
    setTabOrder(Memo1, ListBox3);
    setTabOrder(ListBox3, Findings->BlankLinesButton);
}

void TfrmKelvane::CreateMenus() {
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    Open1 = MakeItem(File1, QStringLiteral("Open1"), QStringLiteral("&Open"));
    Close1 = MakeItem(File1, QStringLiteral("Close1"), QStringLiteral("&Close"));
    File1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sort1 = MakeItem(File1, QStringLiteral("Sort1"), QStringLiteral("&Sort"));
    File1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Exit1 = MakeItem(File1, QStringLiteral("Exit1"), QStringLiteral("E&xit"));
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Ctrl+C closes the file here, although text controls normally take it for copying; the
    // shortcut guard keeps it for the menu.
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Sort1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    Help1 = menuBar()->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents1 = MakeItem(Help1, QStringLiteral("Contents1"), QStringLiteral("&Contents"));
    Help1->addSeparator()->setObjectName(QStringLiteral("N2"));
    About1 = MakeItem(Help1, QStringLiteral("About1"), QStringLiteral("&About"));
    Help1->setDefaultAction(Contents1);

    connect(Open1, &QAction::triggered, this, &TfrmKelvane::Open1Click);
    connect(Close1, &QAction::triggered, this, &TfrmKelvane::Close1Click);
    connect(Sort1, &QAction::triggered, this, &TfrmKelvane::Sort1Click);
    connect(Exit1, &QAction::triggered, this, &TfrmKelvane::Exit1Click);
    connect(Contents1, &QAction::triggered, this, &TfrmKelvane::Contents1Click);
    connect(About1, &QAction::triggered, this, &TfrmKelvane::About1Click);
}

void TfrmKelvane::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the window's place is left to the window system.
    if (screen == nullptr) {
        return;
    }
    // Where the window is larger than the screen it starts at the screen's edge.
    const FormScale scale(font());
    const QRect area = screen->availableGeometry();
    // On an area 1920 wide, unscaled, the left offset is (1920 - 652) / 2 = 634. On one 600 wide
    // the result would be -26 and is raised to 0, so the title bar's start stays reachable.
    move(area.left() + std::max(0, (area.width() - scale.X(kOuterWidth)) / 2),
         area.top() + std::max(0, (area.height() - scale.Y(kOuterHeight)) / 2));
}

void TfrmKelvane::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored,
    // and must not run FormShow again. A show() after a hide() does run it again.
    if (!event->spontaneous()) {
        model_.FormShow();
    }
}

void TfrmKelvane::closeEvent(QCloseEvent* event) {
    // Asked before the base class handles the event; ignoring the event keeps the window open.
    if (!model_.MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace kelvane::ui
