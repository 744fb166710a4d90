#include "widgets/line.h"

#include <QPen>
#include <algorithm>
#include <cmath>

namespace widgets {

Line::Line(Container &container) : LightControl(container) {}

void Line::set(float &field, float v)
{
    if (field == v)
        return;
    const QRect before = bounds();
    field = v;
    changed(before);
}

void Line::setEnds(float x1, float y1, float x2, float y2)
{
    const QRect before = bounds();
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
    const QRect before = bounds();
    m_width = width;
    changed(before);
}

void Line::setColor(const QColor &colour)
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
    const QRect before = bounds();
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

QRect Line::bounds() const
{
    const int pad = m_width / 2 + 2;
    return QRect(QPoint(std::min(px(m_x1), px(m_x2)), std::min(px(m_y1), px(m_y2))),
                 QPoint(std::max(px(m_x1), px(m_x2)), std::max(px(m_y1), px(m_y2))))
        .adjusted(-pad, -pad, pad, pad);
}

void Line::paint(QPainter &painter) const
{
    QPen pen(m_colour);
    pen.setWidth(m_width);
    pen.setCapStyle(m_width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setStyle(m_dashed && m_width == 1 ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    const QPoint a(px(m_x1), px(m_y1)), b(px(m_x2), px(m_y2));
    if (a == b && m_width == 1)
        painter.drawPoint(a);
    else
        painter.drawLine(a, b);
}

} // namespace widgets
