// Renders the time box of the lesson window showing a given text, as the program draws it,
// so that a test reading the real window off an X server can tell which time it shows.
//   lesson-text-reference OUT.png TEXT
#include "tests/support/lessonfixture.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT.png TEXT\n", argv[0]);
        return 2;
    }
    widgets::qt::Application app(argc, argv, lesson::WindowFont());
    lessontest::LessonWindow w;
    w.f.Text1.setText(argv[2]);
    widgets::qt::widgetOf(w.f.Command1)
        ->setFocus(); // a run button was clicked last: the time box has no cursor
    const QImage box = w.render().copy(104, 56, 81, 33);
    return box.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
