/*
 * Forwards the native button's clicks to onClick, which is looked up at each click, so a handler
 * may be assigned after construction.
 */
#include "widgets/commandbutton.h"

namespace widgets {

CommandButton::CommandButton(Container &parent)
    : WindowedControl(parent), m_button(adopt(toolkit().createButton(parentSurface())))
{
    m_button.clicked = [this] {
        if (onClick)
            onClick();
    };
}

void CommandButton::click()
{
    m_button.click();
}

void CommandButton::setCaption(std::string_view utf8)
{
    m_caption = utf8;
    m_button.setCaption(utf8);
}

} // namespace widgets
