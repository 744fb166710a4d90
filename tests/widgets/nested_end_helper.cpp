// Helper of runtime_test: opens the lesson window and, while waiting as a run waits between
// steps, has the user end the program. Ending must be at once: the wait never returns.
//   nested_end_helper end     clicks "終了" during the wait
//   nested_end_helper close   closes the window from its frame during the wait
// Prints "waiting" before the wait and "resumed" if it ever comes back (then exits with 3).

#include "app/lesson.h"
#include "tests/support/lessonfixture.h"
#include "widgets/clock.h"

#include <QApplication>
#include <QCloseEvent>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    const bool close = argc > 1 && std::strcmp(argv[1], "close") == 0;
    int qtArgc = 1;
    widgets::qt::Application app(qtArgc, argv, lesson::WindowFont());
    widgets::ManualClock clock;
    widgets::qt::QtToolkit toolkit;
    widgets::Runtime runtime(clock, toolkit);
    auto f = lesson::OpenLesson(runtime);
    QApplication::processEvents();

    clock.at(clock.now() + 200, [&] {
        if (close)
            QCoreApplication::postEvent(widgets::qt::windowOf(f->form), new QCloseEvent);
        else
            lessontest::postClick(widgets::qt::widgetOf(f->end));
    });
    std::puts("waiting");
    std::fflush(stdout);
    // A step delay of one second, as a run waits between its steps.
    for (int pass = 0; pass < 100; ++pass)
        f->runtime.waitForEvents(clock.now() + 1000);
    std::puts("resumed");
    return 3;
}
