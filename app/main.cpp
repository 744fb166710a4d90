// The lesson program: one window, no files, no settings. The command line only answers
// --help and --version; with nothing on it the window opens.

#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/fontcheck.h"
#include "app/lesson.h"
#include "screen/layout.h"
#include "widgets/qt/application.h"
#include "widgets/qt/toolkit.h"

#include <cstdio>
#include <span>

int main(int argc, char *argv[])
{
    const char *const *arguments = argv;
    const std::size_t count = argc > 1 ? std::size_t(argc - 1) : 0;
    if (const auto status =
            lesson::AnswerCommandLine({arguments + (argc > 0 ? 1 : 0), count}, stdout, stderr))
        return *status;

    // The toolkit sees only the program's name: no option of its own (-platform, -style, ...)
    // reaches it.
    int toolkitArgc = argc > 0 ? 1 : 0;
    const char *program = "proportion-lesson";
    if (!lesson::DisplayReachable(program))
        return 1;
    lesson::AnnounceDesktopName();
    widgets::qt::Application app(toolkitArgc, argv, lesson::WindowFont());
    lesson::WarnIfNoJapaneseFace(program);
    widgets::qt::QtToolkit toolkit;
    widgets::SteadyClock clock;
    widgets::Runtime runtime(clock, toolkit);
    auto lessonWindow = lesson::OpenLesson(runtime);
    app.exec();
    runtime.endProgram();
}
