#pragma once
// Fonts through fontconfig: the installed face that stands for a face the layout names, sized
// in pixels so that the layout keeps its pixel geometry on every screen.

#include "widgets/types.h"

#include <QFont>

namespace widgets::qt {

QFont toQFont(const Font &font);

// Call once before the application object exists. The font system then reads only where
// fonts are installed (the system's, the machine's and the user's folders, with their caches)
// instead of the desktop's whole set of substitution rules, which takes longer to read than
// the rest of the window takes to start. A program that names its faces itself needs none of
// those rules. Returns false, leaving the usual configuration, if that cannot be set up.
bool useInstalledFontsOnly();

} // namespace widgets::qt
