#include "widgets/qt/painter.h"

#include "widgets/qt/captionlayout.h"
#include "widgets/qt/convert.h"
#include "widgets/qt/fonts.h"
#include "widgets/qt/texts.h"

#include <QPen>

#include <algorithm>

namespace widgets::qt {

QtPainter::QtPainter(QPainter &painter, const QRegion &region)
    : m_painter(painter), m_pixels(ScreenPixels::of(painter))
{
    for (const QRect &r : region)
        m_pieces.push_back(fromQRect(r));
    limitTo(m_pieces);
}

void QtPainter::limitTo(const std::vector<Rect> &somePieces)
{
    m_current = somePieces;
    m_clip = Rect{};
    for (const Rect &p : m_current)
        m_clip = m_clip.isEmpty()
                     ? p
                     : Rect::spanning(
                           {std::min(m_clip.left(), p.left()), std::min(m_clip.top(), p.top())},
                           {std::max(m_clip.right(), p.right()), std::max(m_clip.bottom(), p.bottom())});
    m_clipped = false;
}

void QtPainter::clipToPieces()
{
    if (m_clipped)
        return;
    m_clipped = true;
    if (m_current.size() == 1) {
        m_painter.setClipRect(toQRect(m_current.front()));
        return;
    }
    QRegion region;
    for (const Rect &p : m_current)
        region += toQRect(p);
    m_painter.setClipRegion(region);
}

Rect QtPainter::clip() const
{
    return m_clip;
}

bool QtPainter::repaints(const Rect &r) const
{
    return std::any_of(m_current.begin(), m_current.end(), [&](const Rect &p) { return p.intersects(r); });
}

void QtPainter::fillRect(const Rect &r, Color colour)
{
    // Each piece's share of the rect, filled with no clip of our own: the share lies inside
    // the part being repainted already, and setting up a clip costs many times a fill (the
    // painter intersects it with the whole repaint region every time). Where the pixels can
    // be written straight, the painter's own clip does not matter and stays as it is.
    const QColor c = toQColor(colour);
    for (const Rect &p : m_current) {
        const Rect part = r.intersected(p);
        if (part.isEmpty() || (m_pixels && m_pixels->fill(toQRect(part), c)))
            continue;
        unclip();
        m_painter.fillRect(toQRect(part), c);
    }
}

void QtPainter::unclip()
{
    if (m_painter.hasClipping())
        m_painter.setClipping(false);
    m_clipped = false;
}

void QtPainter::line(Point a, Point b, int width, Color colour, bool roundEnds, bool dashed)
{
    clipToPieces();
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
    clipToPieces();
    outlineAndFill(outline, fill);
    m_painter.drawRect(toQRect(r));
    m_painter.setBrush(Qt::NoBrush);
}

void QtPainter::ellipse(const Rect &r, std::optional<Color> outline, std::optional<Color> fill)
{
    clipToPieces();
    outlineAndFill(outline, fill);
    m_painter.drawEllipse(toQRect(r));
    m_painter.setBrush(Qt::NoBrush);
}

void QtPainter::text(const Rect &r, std::string_view utf8, const Font &font, Color colour, Align align,
                     std::optional<Color> over)
{
    clipToPieces();
    // A kept picture of the caption is one screen pixel per design pixel: on a scaled window
    // the text is drawn afresh at the screen's resolution instead.
    const bool unscaled = m_painter.device()->devicePixelRatio() == 1 && !m_painter.deviceTransform().isScaling();
    if (over && !r.isEmpty() && unscaled)
        if (const QImage *picture = textPicture(font, utf8, colour, *over, {r.width, r.height}, align)) {
            m_painter.drawImage(toQPoint({r.x, r.y}), *picture);
            return;
        }
    m_painter.setFont(toQFont(font));
    m_painter.setPen(toQColor(colour));
    drawCaption(m_painter, toQRect(r), toQString(utf8), toQt(align));
}

} // namespace widgets::qt
