#pragma once
// What the benchmarks share: the lesson window opened as the program opens it, the teacher's
// actions on it as real input, the floor windows beside it, and the clocks they read.

#include "app/form1.h"
#include "widgets/clock.h"
#include "widgets/qt/toolkit.h"
#include "widgets/runtime.h"

#include <QPoint>

#include <memory>
#include <vector>

class QWidget;

namespace bench {

// Processor time of this process, of the calling thread, and wall time, in seconds.
double cpuSeconds();
double threadCpuSeconds();
double wallSeconds();
double median(std::vector<double> v);

// The lesson's window, opened, shown at the screen's top left and exposed, on the real clock.
struct LessonOnScreen {
    LessonOnScreen();
    ~LessonOnScreen();
    widgets::SteadyClock clock;
    widgets::qt::QtToolkit toolkit;
    widgets::Runtime runtime{clock, toolkit};
    std::unique_ptr<lesson::Form1> form;
    lesson::Form1 &f;
    QWidget *window() const;
    bool exposed = false;
};

// A left click in the middle of a control, as the mouse makes it.
void click(widgets::WindowedControl &control);
// Clicks the box when its value is not the one wanted.
void setBox(widgets::CheckBox &box, bool on);
// Every overlay switch on (on = true) or only the graph trace.
void everyOverlay(lesson::Form1 &f, bool on);

// The teacher's annotations, drawn as drags on gamen through the window: loops and zigzags
// over the whole graph in four pens and the eraser, `segments` segments of 2 to 12 px in all.
// Returns the segments drawn. The red pen is chosen again at the end.
int drawAnnotations(lesson::Form1 &f, int segments = 10000);
// "CLS".
void clearDrawing(lesson::Form1 &f);

// gamen's client area in the window.
inline const QPoint gamenOrigin(450, 10);

} // namespace bench
