// Saves a picture of the lesson window right after start-up (for the README and for looking
// at the screen while working): lesson-screenshot OUT.png
#include "app/lesson.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    widgets::SteadyClock clock;
    widgets::Runtime runtime(clock);
    auto f = lesson::OpenLesson(runtime);
    QApplication::processEvents();
    const bool ok = f->form.window()->grab().save(QString::fromLocal8Bit(argv[1]));
    return ok ? 0 : 1;
}
