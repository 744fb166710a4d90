// The portable lesson window on the desktop: the Qt window with real input events.
#include "tests/support/lessonfixture.h"
#include "tests/support/portablelesson.h"

#include <QString>

namespace lessontest {

struct Lesson::Platform {
    LessonWindow window;
};

Lesson::Lesson()
    : m_platform(std::make_unique<Platform>()), clock(m_platform->window.clock), f(m_platform->window.f)
{}

Lesson::~Lesson() = default;

void Lesson::click(widgets::WindowedControl &control)
{
    m_platform->window.click(control);
}

static Qt::MouseButton qtButton(Mouse button)
{
    switch (button) {
    case Mouse::Left:
        return Qt::LeftButton;
    case Mouse::Right:
        return Qt::RightButton;
    case Mouse::Middle:
        return Qt::MiddleButton;
    }
    return Qt::NoButton;
}

void Lesson::press(Mouse button, At at)
{
    m_platform->window.press(qtButton(button), QPoint(at.x, at.y));
}

void Lesson::move(At to)
{
    m_platform->window.move(QPoint(to.x, to.y));
}

void Lesson::release(Mouse button, At at)
{
    m_platform->window.release(qtButton(button), QPoint(at.x, at.y));
}

void Lesson::type(widgets::WindowedControl &control, std::string_view utf8)
{
    m_platform->window.type(control, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::uint32_t Lesson::drawingPixel(int x, int y)
{
    return m_platform->window.gamenPixel(x, y);
}

} // namespace lessontest
