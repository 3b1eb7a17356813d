// Code is shown exactly as written: every place that shows source text or names draws one
// glyph per character, the glyph the font has for that character alone. The design font of
// fonts-wine joins "TM" into a trade mark sign when text is shaped, which turned "TMemo"
// into something no programmer wrote.
#include "ApplicationSetup.h"
#include "FindingsPane.h"
#include "FormFont.h"
#include "LineListView.h"
#include "UiTestSupport.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTextLayout>
#include <QTreeView>

namespace kelvane::ui::test {
namespace {

const QString kClassNames = QStringLiteral("TMemo TMainForm TMathOperation");

// The glyphs a text's layout draws in font, shaped as the painter shapes it.
QList<quint32> DrawnGlyphs(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        glyphs += run.glyphIndexes();
    }
    return glyphs;
}

// The font's glyph for each character on its own.
QList<quint32> LetterGlyphs(const QFont& font, const QString& text) {
    return QRawFont::fromFont(font).glyphIndexesForString(text);
}

} // namespace

class TestTextAsWritten : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetUpApplication(); }

    // Without the mend the design font's shaping joins the letters: the check below can
    // tell. Where the design font is missing there is no such font to guard against.
    void theDesignFontJoinsLettersWhenShaped() {
        if (!QFontDatabase::families().contains(QStringLiteral("MS Sans Serif"))) {
            QSKIP("the design font of fonts-wine is not installed");
        }
        QFont shaped = FormFont();
        shaped.setStyleStrategy(QFont::PreferDefault);
        QVERIFY(DrawnGlyphs(shaped, kClassNames) != LetterGlyphs(shaped, kClassNames));
    }

    void everyPlaceThatShowsCodeDrawsItsLetters() {
        WindowUnderTest ui;
        QVERIFY(ui.Start());
        QMessageBox box;
        const QList<QPair<const char*, QFont>> places = {
            {"source list", ui.window->ListBox1->font()},
            {"index list", ui.window->ListBox2->font()},
            {"sorted list", ui.window->ListBox3->font()},
            {"unit viewer", ui.window->Memo1->font()},
            {"findings", ui.window->Findings->List->font()},
            {"finding's whole text", ui.window->Findings->Detail->font()},
            {"menu", ui.window->File1->font()},
            {"message box", box.font()},
        };
        for (const auto& [place, font] : places) {
            const QList<quint32> letters = LetterGlyphs(font, kClassNames);
            QCOMPARE(letters.size(), kClassNames.size());
            QVERIFY2(DrawnGlyphs(font, kClassNames) == letters, place);
        }
    }

    // One font throughout: the menus and boxes use the window's, not the platform's.
    void menusAndBoxesUseTheWindowsFont() {
        WindowUnderTest ui;
        QVERIFY(ui.Start());
        QMessageBox box;
        QCOMPARE(ui.window->File1->font(), ui.window->font());
        QCOMPARE(box.font(), ui.window->font());
        QCOMPARE(ui.window->OpenDialog1->font(), ui.window->font());
    }
};

} // namespace kelvane::ui::test

QTEST_MAIN(kelvane::ui::test::TestTextAsWritten)
#include "TextAsWrittenTest.moc"
