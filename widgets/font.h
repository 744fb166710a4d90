#pragma once
// The window's face, described for the layer: the platform finds the installed face that
// stands for it.

#include "widgets/types.h"

namespace widgets {

// "ＭＳ Ｐゴシック", the proportional gothic face the layout was made with, at a size in points.
Font gothicFont(double points, bool bold = false);

// Whether the machine has a Japanese gothic face for the window to use (the platform looks).
bool hasGothicFace();

} // namespace widgets
