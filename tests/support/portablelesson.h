#pragma once
// The lesson window for tests that read back only what the controls hold (values, texts, Top,
// enabled) and the drawing under gamen: the same test source runs on the desktop, over Qt with
// real input events, and in the browser build, over the platform that only remembers what it
// was asked. The build picks the platform; the tests never ask which one they have.

#include "app/form1.h"
#include "widgets/clock.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace lessontest {

// The mouse buttons as the lesson numbers them.
enum class Mouse : std::int16_t { Left = 1, Right = 2, Middle = 4 };

// A point on gamen's client surface, in its pixels.
struct At {
    int x = 0, y = 0;
};

class Lesson {
public:
    Lesson();
    ~Lesson();
    Lesson(const Lesson &) = delete;
    Lesson &operator=(const Lesson &) = delete;

private:
    struct Platform;
    std::unique_ptr<Platform> m_platform;

public:
    widgets::ManualClock &clock;
    lesson::Form1 &f;

    // A left click in the middle of a windowed control, as the user makes it.
    void click(widgets::WindowedControl &control);
    // Mouse on gamen: a button goes down or up, or the mouse moves with the buttons held.
    void press(Mouse button, At at);
    void move(At to);
    void release(Mouse button, At at);
    // Types into a text field (a text box or the combo box's edit field), replacing its text.
    void type(widgets::WindowedControl &control, std::string_view utf8);
    // The colour (0xRRGGBB) of gamen's client pixel (x, y) where nothing but the drawing
    // covers it.
    std::uint32_t drawingPixel(int x, int y);
};

} // namespace lessontest
