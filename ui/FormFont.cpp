#include "FormFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QWidget>

namespace kelvane::ui {

QFont FormFont() {
    static const QString kDesignFamily = QStringLiteral("MS Sans Serif");
    QFont font = QGuiApplication::font();
    if (QFontDatabase::families().contains(kDesignFamily)) {
        font.setFamily(kDesignFamily);
    }
    font.setPointSize(8);
    return font;
}

void SetOuterSize(QWidget& window, int width, int height) {
    constexpr int kBorder = 4;
    constexpr int kCaption = 19;
    window.resize(width - 2 * kBorder, height - 2 * kBorder - kCaption);
}

} // namespace kelvane::ui
