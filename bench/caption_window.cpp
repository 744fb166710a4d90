// The floor of startup_bench: a Qt window of the lesson's client size and style with one
// Japanese caption in the lesson's face, the plugins found the way the lesson finds them and
// the fonts the way any program that names its face can find them: every installed face
// readable, the face asked for as a plain Qt program asks for it, with Qt free to look in
// other faces for characters it lacks. Any program that shows Japanese text pays for this
// much; the lesson's start-up and memory beyond it are its own. Built a second time with
// CAPTION_USUAL_FONTS, it leaves the font system its usual configuration, as a plain Qt
// program would (for reference).

#include "widgets/qt/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

int main(int, char *argv[])
{
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
#ifndef CAPTION_USUAL_FONTS
    widgets::qt::useInstalledFontsOnly();
#endif
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(widgets::qt::faceFont(widgets::qt::gothicFamily(), 12));
    QWidget window;
    window.setWindowTitle(QStringLiteral("startup bench: one caption"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xC0FFC0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(1024, 687);
    // Black on the window's green, in the top left corner.
    QLabel caption(QStringLiteral("東　公　園"), &window);
    caption.setGeometry(16, 16, 200, 24);
    window.show();
    return QApplication::exec();
}
