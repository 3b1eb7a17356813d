#include "FormFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

namespace kelvane::ui {
namespace {

const QString kDesignFamily = QStringLiteral("MS Sans Serif");

// Wine's metric-compatible design font, which the system's font configuration does not
// list: Debian puts it beside Wine's other fonts.
const char* const kWineDesignFont = "/usr/share/wine/fonts/ms_sans_serif.ttf";

QString& FamilyOverride() {
    static QString family;
    return family;
}

bool DesignFontAvailable() {
    static const bool available = [] {
        if (QFontDatabase::families().contains(kDesignFamily)) {
            return true;
        }
        const QString path = QString::fromLatin1(kWineDesignFont);
        return QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0 &&
               QFontDatabase::families().contains(kDesignFamily);
    }();
    return available;
}

// A character's width rounded as a dialog's base unit is: the advance of the 52 letters,
// per letter pair, halved with rounding.
int AverageCharWidth(const QFontMetrics& metrics) {
    static const QString kLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return (metrics.horizontalAdvance(kLetters) / 26 + 1) / 2;
}

int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

QFont FormFont() {
    QFont font = QGuiApplication::font();
    if (!FamilyOverride().isEmpty()) {
        font.setFamily(FamilyOverride());
    } else if (DesignFontAvailable()) {
        font.setFamily(kDesignFamily);
    }
    font.setPointSize(8);
    // Source text shows its characters as written: the fonts-wine design font joins "T"
    // and "M" into one trade mark glyph when the text is shaped, so "TMemo" would read
    // as the sign followed by "emo". Latin text needs no shaping to be legible.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void OverrideFormFontFamily(const QString& family) {
    FamilyOverride() = family;
}

FormScale::FormScale(const QFont& font) {
    const QFontMetrics metrics(font);
    charWidth_ = std::max(1, AverageCharWidth(metrics));
    charHeight_ = std::max(1, metrics.height());
}

int FormScale::X(int designX) const {
    return MulDiv(designX, charWidth_, kDesignCharWidth);
}

int FormScale::Y(int designY) const {
    return MulDiv(designY, charHeight_, kDesignCharHeight);
}

QRect FormScale::Rect(int left, int top, int width, int height) const {
    return {X(left), Y(top), X(width), Y(height)};
}

bool FormScale::IsOneToOne() const {
    return charWidth_ == kDesignCharWidth && charHeight_ == kDesignCharHeight;
}

void SetOuterSize(QWidget& window, int width, int height) {
    constexpr int kBorder = 4;
    constexpr int kCaption = 19;
    const FormScale scale(window.font());
    window.resize(scale.X(width - 2 * kBorder), scale.Y(height - 2 * kBorder - kCaption));
}

} // namespace kelvane::ui
