#include "widgets/line.h"

#include "widgets/painter.h"

#include <algorithm>
#include <cmath>

namespace widgets {

Line::Line(Container &container) : LightControl(container) {}

void Line::set(float &field, float v)
{
    if (field == v)
        return;
    const Rect before = bounds();
    field = v;
    changed(before);
}

void Line::setEnds(float x1, float y1, float x2, float y2)
{
    const Rect before = bounds();
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    changed(before);
}

void Line::setBorderWidth(std::int16_t width)
{
    if (width < 1)
        width = 1;
    if (width == m_width)
        return;
    const Rect before = bounds();
    m_width = width;
    changed(before);
}

void Line::setColor(Color colour)
{
    m_colour = colour;
    changed(bounds());
}

void Line::setDashed(bool dashed)
{
    m_dashed = dashed;
    changed(bounds());
}

void Line::copyFrom(const Line &other)
{
    const Rect before = bounds();
    m_x1 = other.m_x1;
    m_y1 = other.m_y1;
    m_x2 = other.m_x2;
    m_y2 = other.m_y2;
    m_width = other.m_width;
    m_colour = other.m_colour;
    m_dashed = other.m_dashed;
    changed(before);
}

static int px(float v)
{
    // Nearest whole pixel; far-off values are held at a size the painter can take.
    const double c = std::clamp(static_cast<double>(v), -1.0e6, 1.0e6);
    return static_cast<int>(std::lround(c));
}

Rect Line::bounds() const
{
    const int pad = m_width / 2 + 2;
    return Rect::spanning({px(m_x1), px(m_y1)}, {px(m_x2), px(m_y2)}).adjusted(-pad, -pad, pad, pad);
}

void Line::paint(Painter &painter) const
{
    const Point a{px(m_x1), px(m_y1)}, b{px(m_x2), px(m_y2)};
    if (a.x == b.x || a.y == b.y) {
        paintStraight(painter, a, b);
        return;
    }
    painter.line(a, b, m_width, m_colour, m_width > 1, m_dashed && m_width == 1);
}

void Line::paintStraight(Painter &painter, Point a, Point b) const
{
    // Axis-aligned lines (the grid, the axes, the guides, the cursor, the lanes) are filled
    // as rectangles: the same pixels as a pen of that width with square ends, at a fraction
    // of a stroke's cost, and only the dashes inside the repainted part.
    const int w = m_width, before = w / 2, after = w - 1 - w / 2;
    const bool horizontal = a.y == b.y;
    const int from = horizontal ? std::min(a.x, b.x) : std::min(a.y, b.y);
    const int to = horizontal ? std::max(a.x, b.x) : std::max(a.y, b.y);
    const int across = horizontal ? a.y : a.x;
    const int endBefore = w > 1 ? before : 0, endAfter = w > 1 ? after : 0;
    auto span = [&](int s, int e) {
        return horizontal ? Rect::spanning({s, across - before}, {e, across + after})
                          : Rect::spanning({across - before, s}, {across + after, e});
    };
    const Rect clip = painter.clip();
    if (!(m_dashed && w == 1)) {
        const Rect whole =
            w == 1 && from == to ? Rect{a.x, a.y, 1, 1} : span(from - endBefore, to + endAfter);
        painter.fillRect(whole.intersected(clip), m_colour);
        return;
    }
    // Dashes of 4 pixels with gaps of 2, counted from the first end point.
    constexpr int dash = 4, gap = 2, period = dash + gap;
    const int visibleFrom = std::max(from, horizontal ? clip.left() : clip.top());
    const int visibleTo = std::min(to, horizontal ? clip.right() : clip.bottom());
    const int origin = horizontal ? a.x : a.y;
    const int step = (horizontal ? b.x - a.x : b.y - a.y) >= 0 ? 1 : -1;
    for (int p = visibleFrom; p <= visibleTo; ++p) {
        const int phase = ((p - origin) * step % period + period) % period;
        if (phase >= dash)
            continue;
        int q = p;
        while (q + 1 <= visibleTo && ((q + 1 - origin) * step % period + period) % period < dash)
            ++q;
        painter.fillRect(span(p, q), m_colour);
        p = q;
    }
}

} // namespace widgets
