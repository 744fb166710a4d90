#include "widgets/shape.h"

#include <algorithm>
#include <cmath>

namespace widgets {

Shape::Shape(Container &container) : LightControl(container) {}

void Shape::set(float &field, float v)
{
    if (field == v)
        return;
    const QRect before = bounds();
    field = v;
    changed(before);
}

void Shape::setGeometry(float left, float top, float width, float height)
{
    const QRect before = bounds();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    changed(before);
}

void Shape::setKind(Kind kind)
{
    const QRect before = bounds();
    m_kind = kind;
    changed(before);
}

void Shape::setFill(std::optional<QColor> fill)
{
    m_fill = fill;
    changed(bounds());
}

void Shape::setBorder(std::optional<QColor> border)
{
    m_border = border;
    changed(bounds());
}

static int px(double v)
{
    return static_cast<int>(std::lround(std::clamp(v, -1.0e6, 1.0e6)));
}

QRect Shape::figureRect() const
{
    const double w = std::max(0.0, static_cast<double>(m_width));
    const double h = std::max(0.0, static_cast<double>(m_height));
    if (m_kind == Kind::Rectangle)
        return QRect(px(m_left), px(m_top), px(w), px(h));
    const double d = std::min(w, h);
    const double cx = m_left + w / 2.0, cy = m_top + h / 2.0;
    return QRect(px(cx - d / 2.0), px(cy - d / 2.0), px(d), px(d));
}

QRect Shape::bounds() const
{
    return figureRect().adjusted(-1, -1, 1, 1);
}

void Shape::paint(QPainter &painter) const
{
    const QRect r = figureRect();
    if (r.isEmpty())
        return;
    if (m_border)
        painter.setPen(QPen(*m_border, 1));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill ? QBrush(*m_fill) : Qt::NoBrush);
    // An aliased outline covers width + 1 pixels; shrink so the figure covers exactly its box.
    const QRect drawn = m_border ? r.adjusted(0, 0, -1, -1) : r;
    if (m_kind == Kind::Circle)
        painter.drawEllipse(drawn);
    else
        painter.drawRect(drawn);
    painter.setBrush(Qt::NoBrush);
}

} // namespace widgets
