#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace kelvane::ui {

/// "MS Sans Serif", 8 points: the system's own, or else the metric-compatible one that
/// Debian's fonts-wine ships; where neither is there, the platform's default user-interface
/// font at the same size. Text in it is drawn character by character, without ligatures.
QFont FormFont();

/// Forms made from now on use family in place of the design font; an empty family goes
/// back to FormFont's own choice. Lets tests lay the forms out in other fonts.
void OverrideFormFontFamily(const QString& family);

/// The forms are laid out for "MS Sans Serif" 8 points. Where another font is in use, the
/// form's positions and sizes are scaled by the ratio of the two fonts' average character
/// width and height, the way classic form designers scale a form, so that text laid out
/// for the design font still fits. With the design font itself the scale is one to one.
class FormScale {
public:
    /// The design font's average character width and height, in pixels.
    static constexpr int kDesignCharWidth = 6;
    static constexpr int kDesignCharHeight = 13;

    explicit FormScale(const QFont& font);

    int X(int designX) const;
    int Y(int designY) const;
    QRect Rect(int left, int top, int width, int height) const;
    /// True when the font in use has the design font's measures.
    bool IsOneToOne() const;
    int CharWidth() const { return charWidth_; }
    int CharHeight() const { return charHeight_; }

private:
    int charWidth_;
    int charHeight_;
};

/// Resizes window so that its client area is the one a frame of the given outer design
/// size holds around it (4-pixel borders, a 19-pixel caption), scaled to its font.
void SetOuterSize(QWidget& window, int width, int height);

} // namespace kelvane::ui
