// The main window as a person meets it: its font and the room its texts get, how it grows,
// the keyboard's way through it and the real open dialog, driven offscreen.
#include "FormFont.h"
#include "LineListView.h"
#include "UiTestSupport.h"
#include "fmKelvane.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace kelvane::ui;
using namespace kelvane::ui::test;

namespace {

const QString kDesignFamily = QStringLiteral("MS Sans Serif");

// Lines of text a word-wrapped label breaks its text into at its width.
int WrappedLines(const QLabel* label) {
    return label->heightForWidth(label->width()) / label->fontMetrics().lineSpacing();
}

// Every place where a text could be cut, as "name: why" lines; empty when all fit.
QStringList CutTexts(const TfrmKelvane& window) {
    QStringList cut;
    const auto check = [&cut](const QLabel* label, int textWidth) {
        const QWidget* pane = label->parentWidget();
        const int room = pane->contentsRect().right() + 1 - label->x();
        if (textWidth > label->width() || label->width() > room) {
            cut.append(QStringLiteral("%1: text %2 wide, label %3, room %4")
                           .arg(label->objectName())
                           .arg(textWidth)
                           .arg(label->width())
                           .arg(room));
        }
        if (label->y() + label->height() > pane->contentsRect().bottom() + 1) {
            cut.append(label->objectName() + QStringLiteral(": below its pane's edge"));
        }
    };
    for (const QLabel* label :
         {window.Label1, window.Label2, window.Label3, window.Label5, window.Label6}) {
        check(label, label->fontMetrics().horizontalAdvance(label->text()));
    }
    // A wrapped label is cut where one of its words is wider than the label.
    int widestWord = 0;
    for (const QString& word : window.Label4->text().split(QLatin1Char(' '))) {
        widestWord = std::max(widestWord, window.Label4->fontMetrics().horizontalAdvance(word));
    }
    check(window.Label4, widestWord);
    return cut;
}

// Shows the count labels with the widest counts a real file gives them.
void WriteLongestCounts(TfrmKelvane& window) {
    window.Label1->setText(QStringLiteral("Pre-sorted line count - 2147483647"));
    window.Label2->setText(QStringLiteral("Unit count - 2147483647"));
    window.Label3->setText(QStringLiteral("Post-sorted line count - 2147483647"));
    for (QLabel* label : {window.Label1, window.Label2, window.Label3}) {
        label->adjustSize();
    }
}

// Where a key for field goes: an open popup holds the keyboard, as it does on a desktop.
QWidget* KeyboardTarget(QWidget* field) {
    QWidget* popup = QApplication::activePopupWidget();
    return popup != nullptr ? popup : field;
}

void TypeAsKeyboard(QWidget* field, const QString& text) {
    for (const QChar character : text) {
        QTest::keyClick(KeyboardTarget(field), character.toLatin1());
    }
}

} // namespace

class TestFrmKelvaneInUse : public QObject {
    Q_OBJECT

private:
    WindowUnderTest ui_;

    TfrmKelvane& Window() { return *ui_.window; }

private slots:
    void init() { QVERIFY(ui_.Start()); }
    void cleanup() {
        ui_.Stop();
        OverrideFormFontFamily(QString());
    }

    void usesTheDesignFontAtTheDesignGeometry() {
        // Debian's fonts-wine has the design font: tools/dev installs it.
        QCOMPARE(Window().font().family(), kDesignFamily);
        QVERIFY(FormScale(Window().font()).IsOneToOne());
        QCOMPARE(Window().centralWidget()->size(), QSize(644, 434));
        // The middle pane gives the two lines between the panes their 3 pixels each.
        QCOMPARE(Window().Panel1->geometry(), QRect(0, 0, 644, 144));
        QCOMPARE(Window().Panel2->geometry(), QRect(0, 147, 644, 140));
        QCOMPARE(Window().Panel3->geometry(), QRect(0, 290, 644, 144));
        QCOMPARE(Window().Memo1->geometry(), QRect(376, 4, 257, 132));
        QCOMPARE(Window().Label1->pos(), QPoint(400, 21));
        QCOMPARE(Window().Label5->pos(), QPoint(400, 80));
        QCOMPARE(Window().Label4->geometry().topLeft(), QPoint(400, 95));
        QCOMPARE(Window().Label4->width(), 216);
        QCOMPARE(Window().ListBox1->ItemHeight(), 13);
    }

    void textsFitAtTheDefaultSize_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("design font") << QString();
        // Where the design font is missing the form is scaled to the font in use.
        QTest::newRow("DejaVu Sans") << QStringLiteral("DejaVu Sans");
        QTest::newRow("DejaVu Serif") << QStringLiteral("DejaVu Serif");
    }
    void textsFitAtTheDefaultSize() {
        QFETCH(QString, family);
        ui_.Stop();
        OverrideFormFontFamily(family);
        QVERIFY(ui_.Start());
        WriteLongestCounts(Window());
        QCOMPARE(CutTexts(Window()), QStringList());
        if (family.isEmpty()) {
            // Laid out as designed: the index pane's instruction takes two lines.
            QCOMPARE(WrappedLines(Window().Label4), 2);
        }
    }

    void panesAndListsStretchWithTheWindow() {
        const QSize design = Window().size();
        const auto layout = [this] {
            QStringList places;
            for (QWidget* control :
                 {static_cast<QWidget*>(Window().Panel1), static_cast<QWidget*>(Window().Panel2),
                  static_cast<QWidget*>(Window().Panel3), static_cast<QWidget*>(Window().ListBox1),
                  static_cast<QWidget*>(Window().ListBox2),
                  static_cast<QWidget*>(Window().ListBox3), static_cast<QWidget*>(Window().Memo1),
                  static_cast<QWidget*>(Window().Label4), static_cast<QWidget*>(Window().Label5)}) {
                const QRect r = control->geometry();
                places.append(QStringLiteral("%1 %2,%3 %4x%5")
                                  .arg(control->objectName())
                                  .arg(r.x())
                                  .arg(r.y())
                                  .arg(r.width())
                                  .arg(r.height()));
            }
            return places;
        };
        const QStringList atDesign = layout();

        Window().resize(design + QSize(200, 100));
        // Each pane takes a third of the new height, and its list all that the pane gains.
        QTRY_VERIFY(Window().Panel2->height() > 140);
        QCOMPARE(layout(), (QStringList{
                               "Panel1 0,0 844x178",
                               "Panel2 0,181 844x172",
                               "Panel3 0,356 844x178",
                               "ListBox1 3,2 570x173",
                               "ListBox2 3,2 569x166",
                               "ListBox3 3,2 568x174",
                               "Memo1 576,4 257x164",
                               "Label4 600,95 216x26",
                               "Label5 600,80 " + QString::number(Window().Label5->width()) + "x" +
                                   QString::number(Window().Label5->height()),
                           }));

        Window().resize(design);
        QTRY_COMPARE(Window().Panel2->height(), 140);
        QCOMPARE(layout(), atDesign);
    }

    // However small the user makes the window, every list keeps a few rows and most of its
    // width, and the panes' labels stay whole.
    void theSmallestWindowKeepsRowsInEveryList() {
        Window().resize(250, 100);
        QTRY_COMPARE(Window().size(),
                     Window().minimumSizeHint().expandedTo(Window().minimumSize()));
        for (const LineListView* list : {Window().ListBox1, Window().ListBox2, Window().ListBox3}) {
            QVERIFY2(list->height() >= 5 * list->ItemHeight(), qPrintable(list->objectName()));
            QVERIFY2(list->width() >= 200, qPrintable(list->objectName()));
        }
        WriteLongestCounts(Window());
        QCOMPARE(CutTexts(Window()), QStringList());
    }

    void tabMovesFromTheUnitViewerToTheSortedList() {
        Window().Memo1->show();
        Window().Memo1->setPlainText(QStringLiteral("procedure A;"));
        Window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Window()));
        Window().ListBox2->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Window().Memo1);
        QTest::keyClick(Window().Memo1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Window().ListBox3);
        QTest::keyClick(Window().ListBox3, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), Window().Memo1);
        QCOMPARE(Window().Memo1->toPlainText(), QStringLiteral("procedure A;"));
    }

    void openDialogLeavesNothingBehind() {
        // The real dialog this time, typed into as a person does.
        ui_.dialogs.reset();
        const QString shapes = ui_.folder->filePath(QStringLiteral("Shapes.pas"));
        QVERIFY(QFile::copy(QStringLiteral(KELVANE_SAMPLES_DIR "/Shapes.pas"), shapes));
        bool typed = false;
        QTimer::singleShot(0, this, [&] {
            QFileDialog* dialog = Window().OpenDialog1;
            // However the typing goes, the dialog closes, so that the test cannot hang.
            const auto closeDialog = qScopeGuard([dialog] {
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            });
            QTRY_VERIFY(dialog->isVisible());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            dialog->activateWindow();
            QTRY_VERIFY(dialog->isActiveWindow());
            name->setFocus();
            TypeAsKeyboard(name, shapes.chopped(4));
            // The completion popup offers the file before Enter is pressed.
            QTRY_VERIFY(name->completer()->popup()->isVisible());
            TypeAsKeyboard(name, QStringLiteral(".pas"));
            QTest::keyClick(KeyboardTarget(name), Qt::Key_Return);
            typed = true;
        });
        Window().Open1Click();
        QVERIFY(typed);
        QCOMPARE(Window().windowTitle(), QStringLiteral("Kelvane - ") + shapes);
        QVERIFY(!Window().OpenDialog1->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        for (const QCompleter* completer : Window().OpenDialog1->findChildren<QCompleter*>()) {
            QVERIFY(!completer->popup()->isVisible());
        }

        // The keyboard is the main window's again: Ctrl+S sorts.
        ui_.dialogs = std::make_unique<DialogRecorder>();
        QTRY_VERIFY(QApplication::activeWindow() == &Window());
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                               : static_cast<QWidget*>(&Window()),
                        Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ui_.dialogs->MessageBoxes().size(), 1);
        QVERIFY(QFile::exists(shapes + QStringLiteral(" - sorted")));
    }
};

QTEST_MAIN(TestFrmKelvaneInUse)
#include "fmKelvaneInUseTest.moc"
