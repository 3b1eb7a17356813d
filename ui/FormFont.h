#pragma once

#include <QFont>

namespace kelvane::ui {

/// "MS Sans Serif", 8 points, where the system has it; otherwise the platform's default
/// user-interface font at the same size.
QFont FormFont();

/// Resizes window so that its client area is the one a frame of the given outer size
/// holds around it (4-pixel borders, a 19-pixel caption), the design's measure.
void SetOuterSize(QWidget& window, int width, int height);

} // namespace kelvane::ui
