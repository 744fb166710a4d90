// The portable lesson window over the platform that only remembers what it was asked: the
// user's clicks, typing and mouse go straight to the native parts' callbacks, as a platform's
// own controls would send them.
#include "app/lesson.h"
#include "tests/support/portablelesson.h"
#include "tests/widgets/faketoolkit.h"
#include "widgets/checkbox.h"
#include "widgets/commandbutton.h"
#include "widgets/runtime.h"

#include <stdexcept>

namespace lessontest {

struct Lesson::Platform {
    widgets::ManualClock clock;
    fake::Toolkit toolkit;
    widgets::Runtime runtime{clock, toolkit};
    std::unique_ptr<lesson::Form1> form = lesson::OpenLesson(runtime);
    std::int16_t held = 0; // buttons held down on gamen

    template <class N>
    N &nativeOf(widgets::WindowedControl &control)
    {
        if (auto *native = dynamic_cast<N *>(&control.native()))
            return *native;
        throw std::logic_error("a control of another kind");
    }
    void mouse(widgets::MouseEvent::Kind kind, std::int16_t button, At at)
    {
        auto &surface = nativeOf<fake::Picture>(form->gamen);
        if (surface.mouse)
            surface.mouse({kind, button, held, 0, widgets::PointF{double(at.x), double(at.y)}});
    }
};

Lesson::Lesson() : m_platform(std::make_unique<Platform>()), clock(m_platform->clock), f(*m_platform->form) {}

Lesson::~Lesson() = default;

void Lesson::click(widgets::WindowedControl &control)
{
    if (dynamic_cast<widgets::CommandButton *>(&control))
        m_platform->nativeOf<fake::Button>(control).click();
    else if (dynamic_cast<widgets::CheckBox *>(&control))
        m_platform->nativeOf<fake::Toggle>(control).userClick(true);
    else if (dynamic_cast<widgets::OptionButton *>(&control))
        m_platform->nativeOf<fake::Toggle>(control).userClick(false);
    else if (control.Enabled())
        control.native().setFocus(); // a text field or a frame only takes the focus
}

void Lesson::press(Mouse button, At at)
{
    m_platform->held = std::int16_t(m_platform->held | std::int16_t(button));
    m_platform->mouse(widgets::MouseEvent::Kind::Press, std::int16_t(button), at);
}

void Lesson::move(At to)
{
    m_platform->mouse(widgets::MouseEvent::Kind::Move, 0, to);
}

void Lesson::release(Mouse button, At at)
{
    m_platform->held = std::int16_t(m_platform->held & ~std::int16_t(button));
    m_platform->mouse(widgets::MouseEvent::Kind::Release, std::int16_t(button), at);
}

void Lesson::type(widgets::WindowedControl &control, std::string_view utf8)
{
    m_platform->nativeOf<fake::TextField>(control).setText(utf8);
}

std::uint32_t Lesson::drawingPixel(int x, int y)
{
    return m_platform->nativeOf<fake::Picture>(f.gamen).drawingAt(x, y).value();
}

} // namespace lessontest
