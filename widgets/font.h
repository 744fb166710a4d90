#pragma once
// Fonts sized in pixels, so the layout keeps its pixel geometry on every screen.

#include <QFont>

namespace widgets {

// The window's gothic face at a size given in points (pt x 96 / 72 pixels).
QFont gothicFont(double points, bool bold = false);

} // namespace widgets
