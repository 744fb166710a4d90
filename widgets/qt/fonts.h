#pragma once
// Fonts through fontconfig: the installed face that stands for a face the layout names, sized
// in pixels so that the layout keeps its pixel geometry on every screen.

#include "widgets/types.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace widgets::qt {

QFont toQFont(const Font &font);

// A size in points (pt x 96 / 72 pixels) and weight in a given face.
QFont faceFont(const QString &family, double points, bool bold = false);

// The faces the window looks for, best first: the designed one, then substitutes; the first
// one installed is the window's face.
const QStringList &gothicFaces();
// The face the window uses (empty: none of the Japanese faces is installed).
QString gothicFamily();

// Call once before the application object exists. The font system then reads only where
// fonts are installed (the system's, the machine's and the user's folders, with their caches)
// instead of the desktop's whole set of substitution rules, which takes longer to read than
// the rest of the window takes to start. A program that names its faces itself needs none of
// those rules. Returns false, leaving the usual configuration, if that cannot be set up.
bool useInstalledFontsOnly();

// The same, narrowed to the window's faces (gothicFaces()): every other installed face stays
// unread, so the font system neither lists them at start nor compares each one with every size
// the window asks for. Where none of those faces is installed, it is useInstalledFontsOnly(),
// so that gothicFamily() can still find another Japanese gothic.
bool useWindowFacesOnly();

} // namespace widgets::qt
