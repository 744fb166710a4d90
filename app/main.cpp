// The lesson program: one window, no command line, no files, no settings.

#include "app/displaycheck.h"
#include "app/fontcheck.h"
#include "app/lesson.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The program takes no command line: Qt sees only the program's name.
    int qtArgc = argc > 0 ? 1 : 0;
    const char *program = "proportion-lesson";
    if (!lesson::DisplayReachable(program))
        return 1;
    lesson::PrepareToolkit();
    QApplication app(qtArgc, argv);
    lesson::WarnIfNoJapaneseFace(program);
    lesson::StyleApplication();
    widgets::SteadyClock clock;
    widgets::Runtime runtime(clock);
    auto lessonWindow = lesson::OpenLesson(runtime);
    QApplication::exec();
    runtime.endProgram();
}
