#include "widgets/form.h"

#include "widgets/runtime.h"

namespace widgets {

Form::Form(Runtime &runtime) : Container(runtime.toolkit()), m_window(runtime.toolkit().createWindow())
{
    attach(*m_window);
    // Closing the window from its frame ends the lesson at once, also in the middle of a
    // run: nothing may go on without its window.
    m_window->closed = [&runtime] { runtime.endProgram(); };
    m_window->keyPressed = [this](const KeyPress &press) { return onKeyPress && onKeyPress(press); };
    m_window->takesKey = [this](const KeyPress &press) { return takesKey && takesKey(press); };
}

Form::~Form() = default;

void Form::setCaption(std::string_view utf8)
{
    m_window->setCaption(utf8);
}

void Form::setClientSize(int width, int height)
{
    m_window->setClientSize(Size{width, height});
}

void Form::setBackColor(Color colour)
{
    m_window->setBackColor(colour);
}

void Form::setFont(const Font &font)
{
    m_window->setFont(font);
}

void Form::setIcon(std::span<const IconImage> images)
{
    m_window->setIcon(images);
}

void Form::show()
{
    m_window->show();
}

void Form::repaintNow()
{
    m_window->repaintNow();
}

} // namespace widgets
