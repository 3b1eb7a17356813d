#include "fmKelvane.h"

#include "FormFont.h"
#include "LineListModel.h"
#include "LineListView.h"
#include "MenuShortcutGuard.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace kelvane::ui {
namespace {

constexpr int kOuterWidth = 652;
constexpr int kOuterHeight = 480;
// The design's client area below the menu: the three panes and the window's width.
constexpr int kClientWidth = 644;
constexpr int kPanesHeight = 434;
constexpr int kEdgePaneHeight = 144;

const QString kInstruction =
    QStringLiteral("Click on the lines to the left to see line its number");
const QString kIndexInstruction = QStringLiteral(
    "Click on any of the units in the list to the left to see the code in the pre and post "
    "sorted lists.");

QFrame* MakePanel(const QString& name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

QLabel* MakeLabel(const QString& name, QWidget* pane, int left, int top) {
    auto* label = new QLabel(pane);
    label->setObjectName(name);
    label->move(left, top);
    return label;
}

QAction* MakeItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

} // namespace

TfrmKelvane::TfrmKelvane(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmKelvane"));
    setWindowTitle(QStringLiteral("Kelvane"));
    setFont(FormFont());
    sourceModel_ = new LineListModel(source_, this);
    indexModel_ = new LineListModel(index_, this);
    sortedModel_ = new LineListModel(sorted_, this);

    CreatePanes();
    CreateMenus();

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilter(QStringLiteral("Pascal files (*.pas)"));
    OpenDialog1->setDefaultSuffix(QStringLiteral("pas"));
    OpenDialog1->setDirectory(QDir::homePath());

    new MenuShortcutGuard(this, {Open1->shortcut(), Close1->shortcut(), Sort1->shortcut()});

    resize(kClientWidth, kPanesHeight + menuBar()->sizeHint().height());
    CentreOnScreen();
}

TfrmKelvane::~TfrmKelvane() = default;

void TfrmKelvane::CreatePanes() {
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel1 = MakePanel(QStringLiteral("Panel1"), client);
    Panel2 = MakePanel(QStringLiteral("Panel2"), client);
    Panel3 = MakePanel(QStringLiteral("Panel3"), client);
    Panel1->setFixedHeight(kEdgePaneHeight);
    Panel3->setFixedHeight(kEdgePaneHeight);
    layout->addWidget(Panel1);
    layout->addWidget(Panel2, 1);
    layout->addWidget(Panel3);
    setCentralWidget(client);

    const auto makeList = [](const QString& name, QFrame* pane, LineListModel* model,
                             const QRect& geometry) {
        auto* list = new LineListView(pane);
        list->setObjectName(name);
        list->setGeometry(geometry);
        list->setModel(model);
        return list;
    };
    ListBox1 = makeList(QStringLiteral("ListBox1"), Panel1, sourceModel_, {3, 2, 370, 139});
    ListBox2 = makeList(QStringLiteral("ListBox2"), Panel2, indexModel_, {3, 2, 369, 140});
    ListBox3 = makeList(QStringLiteral("ListBox3"), Panel3, sortedModel_, {3, 2, 368, 140});
    ListBox1->SetShowHint(true);
    ListBox3->SetShowHint(true);
    connect(ListBox1, &LineListView::UserSelected, this, &TfrmKelvane::ListBox1Click);
    connect(ListBox2, &LineListView::UserSelected, this, &TfrmKelvane::ListBox2Click);
    connect(ListBox3, &LineListView::UserSelected, this, &TfrmKelvane::ListBox3Click);

    Label1 = MakeLabel(QStringLiteral("Label1"), Panel1, 400, 21);
    Label5 = MakeLabel(QStringLiteral("Label5"), Panel1, 400, 80);
    Label2 = MakeLabel(QStringLiteral("Label2"), Panel2, 400, 21);
    Label4 = MakeLabel(QStringLiteral("Label4"), Panel2, 400, 95);
    Label3 = MakeLabel(QStringLiteral("Label3"), Panel3, 400, 21);
    Label6 = MakeLabel(QStringLiteral("Label6"), Panel3, 400, 80);
    SetLabel(Label5, kInstruction);
    SetLabel(Label6, kInstruction);
    Label4->setWordWrap(true);
    Label4->setText(kIndexInstruction);
    Label4->resize(216, Label4->heightForWidth(216));

    Memo1 = new QPlainTextEdit(Panel2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(376, 4, 257, 138);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral("Memo1"));
    Memo1->hide();
    Memo1->raise();

    setTabOrder(ListBox1, ListBox2);
    setTabOrder(ListBox2, Memo1);
    setTabOrder(Memo1, ListBox3);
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
    Close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Sort1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Close1->setEnabled(false);
    Sort1->setEnabled(false);
    File1->setDefaultAction(Open1);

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
    if (screen == nullptr) {
        return;
    }
    // Where the window is larger than the screen it starts at the screen's edge.
    const QRect area = screen->availableGeometry();
    move(area.left() + std::max(0, (area.width() - kOuterWidth) / 2),
         area.top() + std::max(0, (area.height() - kOuterHeight) / 2));
}

void TfrmKelvane::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TfrmKelvane::closeEvent(QCloseEvent* event) {
    // The lists the Sort is reading live in this window: it closes once the Sort is done.
    if (sortRunning_) {
        closeAfterSort_ = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TfrmKelvane::FormShow() {
    ResetLabels();
    scanState_.FirstUnitStart = 0;
}

void TfrmKelvane::ResetLabels() {
    SetLabel(Label1, QString());
    SetLabel(Label2, QString());
    SetLabel(Label3, QString());
    Label4->hide();
    Label5->hide();
    Label6->hide();
}

void TfrmKelvane::SetLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

} // namespace kelvane::ui
