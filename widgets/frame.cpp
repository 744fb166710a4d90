/*
 * Makes one native box serve both as the control placed on the parent and as the surface of its
 * own container.
 */
#include "widgets/frame.h"

namespace widgets {

Frame::Frame(Container &parent)
    : WindowedControl(parent),
      Container(parent.toolkit()),
      m_box(adopt(parent.toolkit().createFrame(parentSurface())))
{
    attach(m_box);
}

void Frame::setCaption(std::string_view utf8)
{
    m_box.setCaption(utf8);
}

void Frame::setColors(Color back, Color text)
{
    m_box.setBackColor(back);
    m_box.setColors(back, text);
}

} // namespace widgets
