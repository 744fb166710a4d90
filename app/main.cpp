// The lesson program: one window, no files, no settings. The command line answers --help and
// --version; with nothing on it, or --scale F, the window opens.

#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/fontcheck.h"
#include "app/lesson.h"
#include "screen/layout.h"
#include "widgets/qt/application.h"
#include "widgets/qt/screenarea.h"
#include "widgets/qt/toolkit.h"

#include <cstdio>
#include <span>

int main(int argc, char *argv[])
{
    const char *const *arguments = argv;
    const std::size_t count = argc > 1 ? std::size_t(argc - 1) : 0;
    const std::span<const char *const> line{arguments + (argc > 0 ? 1 : 0), count};
    if (const auto status = lesson::AnswerCommandLine(line, stdout, stderr))
        return *status;

    // The toolkit sees only the program's name: no option of its own (-platform, -style, ...)
    // reaches it.
    int toolkitArgc = argc > 0 ? 1 : 0;
    const char *program = "proportion-lesson";
    double scale = 1;
    {
        // One connection to the X server for all that must be known before the toolkit starts,
        // closed before the toolkit opens its own.
        const widgets::qt::StartDisplay display;
        if (!lesson::DisplayReachable(program, display.connected()))
            return 1;
        scale = widgets::qt::Application::ChooseScale({lesson::clientWidth, lesson::clientHeight},
                                                      lesson::ReadCommandLine(line).scale, display);
    }
    lesson::AnnounceDesktopName();
    widgets::qt::Application app(toolkitArgc, argv, lesson::WindowFont(), scale);
    lesson::WarnIfNoJapaneseFace(program);
    widgets::qt::QtToolkit toolkit(scale);
    widgets::SteadyClock clock;
    widgets::Runtime runtime(clock, toolkit);
    auto lessonWindow = lesson::OpenLesson(runtime);
    app.exec();
    runtime.endProgram();
}
