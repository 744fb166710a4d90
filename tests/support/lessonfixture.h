#pragma once
// A lesson window for tests: the real window object, started as the program starts it, on a
// hand-moved clock, with helpers to press its controls and read its pixels.

#include "app/lesson.h"
#include "screen/layout.h"
#include "widgets/clock.h"
#include "widgets/qt/testsupport.h"
#include "widgets/qt/toolkit.h"

#include <QImage>
#include <QPoint>
#include <memory>

namespace lessontest {

// A left click queued as the window system would queue it: pending until events are handled.
void postClick(QWidget *w);

struct LessonWindow {
    LessonWindow();
    ~LessonWindow();

    widgets::ManualClock clock;
    widgets::qt::QtToolkit toolkit;
    widgets::Runtime runtime{clock, toolkit};
    std::unique_ptr<lesson::Form1> form;
    lesson::Form1 &f;

    // The whole client area as the screen would show it now (pending repaints done).
    QImage render();
    // Colour at window client pixel (x, y) and at gamen client pixel (x, y).
    QRgb windowPixel(int x, int y);
    QRgb gamenPixel(int x, int y);

    // Real input: a left click in the middle of a windowed control.
    void click(widgets::WindowedControl &control);
    // Mouse on gamen, in gamen client pixels.
    void press(Qt::MouseButton button, QPoint at);
    void move(QPoint to);
    void release(Qt::MouseButton button, QPoint at);
    // Types into a text field (a TextBox or the combo box's edit field), replacing its text.
    void type(widgets::WindowedControl &control, const QString &text);

private:
    QImage m_frame;
    Qt::MouseButtons m_held; // buttons held down on gamen by this window's test
};

} // namespace lessontest
