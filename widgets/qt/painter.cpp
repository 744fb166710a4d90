#include "widgets/qt/painter.h"

#include "widgets/qt/convert.h"
#include "widgets/qt/fonts.h"
#include "widgets/qt/texts.h"

#include <QPen>

namespace widgets::qt {

QtPainter::QtPainter(QPainter &painter, const QRegion &region)
    : m_painter(painter), m_region(region), m_clip(region.boundingRect())
{}

Rect QtPainter::clip() const
{
    return fromQRect(m_clip);
}

bool QtPainter::repaints(const Rect &r) const
{
    return m_region.intersects(toQRect(r));
}

void QtPainter::fillRect(const Rect &r, Color colour)
{
    m_painter.fillRect(toQRect(r), toQColor(colour));
}

void QtPainter::line(Point a, Point b, int width, Color colour, bool roundEnds, bool dashed)
{
    QPen pen(toQColor(colour));
    pen.setWidth(width);
    pen.setCapStyle(roundEnds ? Qt::RoundCap : Qt::FlatCap);
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    m_painter.setPen(pen);
    m_painter.drawLine(toQPoint(a), toQPoint(b));
}

void QtPainter::outlineAndFill(std::optional<Color> outline, std::optional<Color> fill)
{
    if (outline)
        m_painter.setPen(QPen(toQColor(*outline), 1));
    else
        m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(fill ? QBrush(toQColor(*fill)) : QBrush(Qt::NoBrush));
}

void QtPainter::rect(const Rect &r, std::optional<Color> outline, std::optional<Color> fill)
{
    outlineAndFill(outline, fill);
    m_painter.drawRect(toQRect(r));
    m_painter.setBrush(Qt::NoBrush);
}

void QtPainter::ellipse(const Rect &r, std::optional<Color> outline, std::optional<Color> fill)
{
    outlineAndFill(outline, fill);
    m_painter.drawEllipse(toQRect(r));
    m_painter.setBrush(Qt::NoBrush);
}

void QtPainter::text(const Rect &r, std::string_view utf8, const Font &font, Color colour, Align align,
                     std::optional<Color> over)
{
    if (over && !r.isEmpty())
        if (const QImage *picture = textPicture(font, utf8, colour, *over, {r.width, r.height}, align)) {
            m_painter.drawImage(toQPoint({r.x, r.y}), *picture);
            return;
        }
    m_painter.setFont(toQFont(font));
    m_painter.setPen(toQColor(colour));
    m_painter.drawText(toQRect(r), static_cast<int>(toQt(align) | Qt::AlignTop | Qt::TextSingleLine),
                       toQString(utf8));
}

} // namespace widgets::qt
