// The lesson program: one window, no command line, no files, no settings.

#include "app/lesson.h"
#include "widgets/font.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    // The program takes no command line: Qt sees only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    // Plugins come from Qt's own folder only, never from beside the program or the folder it
    // was started in.
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    widgets::useInstalledFontsOnly();
    QApplication app(qtArgc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Every control that has no font of its own uses the window's; set it before any control
    // exists, so no other face is ever loaded.
    QApplication::setFont(widgets::gothicFont(12));
    widgets::SteadyClock clock;
    widgets::Runtime runtime(clock);
    auto lessonWindow = lesson::OpenLesson(runtime);
    const int status = QApplication::exec();
    runtime.endProgram();
    return status;
}
