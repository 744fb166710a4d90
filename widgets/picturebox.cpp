/*
 * Keeps strokes in a native picture, so they outlast repaints until Cls or a new back colour drops
 * them. A stroke goes into that picture first, then the rectangle around it is repainted. Mouse
 * events pass on to whichever handlers are set.
 */
#include "widgets/picturebox.h"

#include <algorithm>
#include <cmath>

namespace widgets {

PictureBox::PictureBox(Container &parent)
    : WindowedControl(parent),
      Container(parent.toolkit()),
      m_picture(adopt(parent.toolkit().createPicture(parentSurface())))
{
    attach(m_picture);
}

void PictureBox::setGeometry(float left, float top, float width, float height)
{
    WindowedControl::setGeometry(left, top, width, height);
}

Rect PictureBox::clientRect() const
{
    const Rect outer = placed();
    // With a border of 2, a 100 by 60 box leaves 96 by 56; a width of 3 gives 0, not -1.
    return Rect{0, 0, std::max(0, outer.width - 2 * border), std::max(0, outer.height - 2 * border)};
}

void PictureBox::setBackColor(Color colour)
{
    // The colour goes first, so the cleared surface shows it; existing strokes are lost.
    m_picture.setBackColor(colour);
    Cls();
}

void PictureBox::Cls()
{
    m_picture.clear();
}

Rect PictureBox::segmentRect(Point a, Point b) const
{
    // Half the pen plus two spare pixels: width 5 pads each side by 4.
    const int pad = m_drawWidth / 2 + 2;
    return Rect::spanning(a, b).adjusted(-pad, -pad, pad, pad).intersected(clientRect());
}

void PictureBox::drawSegment(float x1, float y1, float x2, float y2, Color colour)
{
    // Strokes far outside the box are held at a size a painter can take; what lies outside
    // is clipped away in any case.
    auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(double(v), -1.0e5, 1.0e5))); };
    const Point a{px(x1), px(y1)}, b{px(x2), px(y2)};
    m_picture.drawSegment(a, b, m_drawWidth, colour);
    repaint(segmentRect(a, b));
}

void PictureBox::mouseDown(const MouseEvent &e)
{
    // Calling an empty std::function would throw.
    if (onMouseDown)
        onMouseDown(e.button, e.shift, float(e.position.x), float(e.position.y));
}

void PictureBox::mouseMove(const MouseEvent &e)
{
    if (onMouseMove)
        onMouseMove(e.buttons, e.shift, float(e.position.x), float(e.position.y));
}

void PictureBox::mouseUp(const MouseEvent &e)
{
    if (onMouseUp)
        onMouseUp(e.button, e.shift, float(e.position.x), float(e.position.y));
}

} // namespace widgets
