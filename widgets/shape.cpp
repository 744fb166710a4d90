/*
 * Keeps a figure's box in floats and derives whole pixels from it only on request, in figureRect,
 * which both bounds and paint build on. Setters store the new value and then call changed().
 */
#include "widgets/shape.h"

#include "widgets/painter.h"

#include <algorithm>
#include <cmath>

namespace widgets {

Shape::Shape(Container &container) : LightControl(container) {}

void Shape::set(float &field, float v)
{
    // An equal value reports no change; the setters below have no such test and report every call.
    if (field == v)
        return;
    field = v;
    changed();
}

void Shape::setGeometry(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    changed();
}

void Shape::setKind(Kind kind)
{
    m_kind = kind;
    changed();
}

void Shape::setFill(std::optional<Color> fill)
{
    m_fill = fill;
    changed();
}

void Shape::setBorder(std::optional<Color> border)
{
    m_border = border;
    changed();
}

static int px(double v)
{
    // Clamping first keeps the rounded value within int. Halves round away from zero: 2.5 gives 3.
    return static_cast<int>(std::lround(std::clamp(v, -1.0e6, 1.0e6)));
}

Rect Shape::figureRect() const
{
    const double w = std::max(0.0, static_cast<double>(m_width));
    const double h = std::max(0.0, static_cast<double>(m_height));
    if (m_kind == Kind::Rectangle)
        return Rect{px(m_left), px(m_top), px(w), px(h)};
    // A 10 by 6 box at (0, 0) gives d = 6 and centre (5, 3), so the circle's rect is (2, 0, 6, 6).
    const double d = std::min(w, h);
    const double cx = m_left + w / 2.0, cy = m_top + h / 2.0;
    return Rect{px(cx - d / 2.0), px(cy - d / 2.0), px(d), px(d)};
}

Rect Shape::bounds() const
{
    return figureRect().adjusted(-1, -1, 1, 1);
}

void Shape::paint(Painter &painter) const
{
    const Rect r = figureRect();
    if (r.isEmpty())
        return;
    // An outline covers width + 1 pixels; shrink so the figure covers exactly its box.
    const Rect drawn = m_border ? r.adjusted(0, 0, -1, -1) : r;
    if (m_kind == Kind::Circle)
        painter.ellipse(drawn, m_border, m_fill);
    else
        painter.rect(drawn, m_border, m_fill);
}

} // namespace widgets
