/*
 * Stateless inline conversions that copy values field by field, with text decoded as UTF-8 by its
 * length, so a view needs no terminating null.
 */
#pragma once
// Between the layer's value types and Qt's.

#include "widgets/types.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <string_view>

namespace widgets::qt {

inline QColor toQColor(Color c)
{
    return QColor(c.r, c.g, c.b);
}

inline Color fromQColor(const QColor &c)
{
    // QColor::rgb() carries alpha in its top byte; the mask drops it, so 0x80FF0000 becomes
    // 0xFF0000.
    return Color::rgb(c.rgb() & 0xFFFFFF);
}

inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline QRect toQRect(const Rect &r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

inline Rect fromQRect(const QRect &r)
{
    return Rect{r.x(), r.y(), r.width(), r.height()};
}

inline QPoint toQPoint(Point p)
{
    return QPoint(p.x, p.y);
}

inline Qt::Alignment toQt(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    // Left breaks out to here, as does a value outside the enumerators.
    return Qt::AlignLeft;
}

} // namespace widgets::qt
