/*
 * Holds a control's position, size and enabled and visible flags, and hands each change to its
 * native part. The geometry setters end in place(), which rounds to whole pixels; font, colours,
 * focus and accessible texts go straight through without being kept here. A derived class must
 * call adopt() before using a setter, since the native pointer is null until then and is not
 * checked.
 */
#include "widgets/windowedcontrol.h"

#include "widgets/container.h"

#include <algorithm>
#include <cmath>

namespace widgets {

WindowedControl::WindowedControl(Container &parent) : m_parent(parent)
{
    parent.addWindowed(this);
}

WindowedControl::~WindowedControl()
{
    // The native part still exists here, as members are destroyed after this body.
    m_parent.removeWindowed(this);
}

NativeSurface &WindowedControl::parentSurface() const
{
    return m_parent.nativeSurface();
}

Toolkit &WindowedControl::toolkit() const
{
    return m_parent.toolkit();
}

static int px(double v)
{
    // The clamp keeps the rounded value within int; halves go away from zero.
    return static_cast<int>(std::lround(std::clamp(v, -1.0e6, 1.0e6)));
}

Rect WindowedControl::placed() const
{
    // Each edge at its nearest pixel, so that neighbours meet without a gap.
    const int x = px(m_left), y = px(m_top);
    // The pixel width can vary with position: width 10.2 gives 11 at left 0.4 (0 to 11) but 10 at
    // left 0.5 (1 to 11).
    return Rect{x, y, std::max(0, px(m_left + m_width) - x), std::max(0, px(m_top + m_height) - y)};
}

void WindowedControl::place()
{
    m_native->place(placed());
}

void WindowedControl::setLeft(float v)
{
    if (v == m_left)
        return;
    m_left = v;
    place();
}

void WindowedControl::setTop(float v)
{
    if (v == m_top)
        return;
    m_top = v;
    place();
}

void WindowedControl::setGeometry(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    place();
}

void WindowedControl::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_native->setEnabled(enabled);
}

void WindowedControl::setVisible(bool visible)
{
    m_visible = visible;
    m_native->setVisible(visible);
}

void WindowedControl::setFont(const Font &font)
{
    m_native->setFont(font);
}

void WindowedControl::setColors(Color back, Color text)
{
    m_native->setColors(back, text);
}

void WindowedControl::setFocus()
{
    m_native->setFocus();
}

void WindowedControl::setAccessibleName(std::string_view utf8)
{
    m_native->setAccessibleName(utf8);
}

void WindowedControl::setAccessibleDescription(std::string_view utf8)
{
    m_native->setAccessibleDescription(utf8);
}

void setTabOrder(const std::vector<WindowedControl *> &order)
{
    // front() below needs at least one control.
    if (order.empty())
        return;
    std::vector<NativeControl *> natives;
    natives.reserve(order.size());
    for (WindowedControl *control : order)
        natives.push_back(&control->native());
    order.front()->parent().toolkit().setTabOrder(natives);
}

} // namespace widgets
