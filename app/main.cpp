// The lesson program: one window, no command line, no files, no settings.

#include "app/lesson.h"
#include "screen/layout.h"
#include "widgets/qt/application.h"
#include "widgets/qt/toolkit.h"

int main(int argc, char *argv[])
{
    // The program takes no command line: the toolkit sees only the program's name.
    int toolkitArgc = argc > 0 ? 1 : 0;
    widgets::qt::Application app(toolkitArgc, argv, lesson::WindowFont());
    widgets::qt::QtToolkit toolkit;
    widgets::SteadyClock clock;
    widgets::Runtime runtime(clock, toolkit);
    auto lessonWindow = lesson::OpenLesson(runtime);
    app.exec();
    runtime.endProgram();
}
