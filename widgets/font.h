#pragma once
// Fonts sized in pixels, so the layout keeps its pixel geometry on every screen.

#include <QFont>
#include <QString>
#include <QStringList>

namespace widgets {

// The window's gothic face at a size given in points (pt x 96 / 72 pixels).
QFont gothicFont(double points, bool bold = false);
// The same size and weight in a given face.
QFont faceFont(const QString &family, double points, bool bold = false);

// The faces the window looks for, best first: the designed one, then substitutes; the first
// one installed is the window's face.
const QStringList &gothicFaces();
// The face the window uses (empty: none of the Japanese faces is installed).
QString gothicFamily();

// Whether the machine has a Japanese gothic face for the window to use.
bool hasGothicFace();

// Call once before the application object exists. The font system then reads only where
// fonts are installed (the system's, the machine's and the user's folders, with their caches)
// instead of the desktop's whole set of substitution rules, which takes longer to read than
// the rest of the window takes to start. The lesson names its faces itself, so it needs none
// of those rules. Returns false, leaving the usual configuration, if that cannot be set up.
bool useInstalledFontsOnly();

} // namespace widgets
