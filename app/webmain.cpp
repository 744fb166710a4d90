// The lesson in a browser: the same window on the browser side of the widget layer. The page
// calls main once; from then on the program waits for the page's events, suspended in between.

#include "app/lesson.h"
#include "widgets/web/pageclock.h"
#include "widgets/web/toolkit.h"

int main()
{
    widgets::web::WebToolkit toolkit;
    widgets::web::PageClock clock;
    widgets::Runtime runtime(clock, toolkit);
    // Captions are measured in the page's embedded face, so it has to be there first.
    while (!toolkit.fontsReady())
        runtime.waitForAnyEvent();
    auto lessonWindow = lesson::OpenLesson(runtime);
    for (;;)
        runtime.waitForAnyEvent();
}
