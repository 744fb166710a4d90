#include "widgets/qt/painter.h"

#include "widgets/qt/convert.h"
#include "widgets/qt/drawnrows.h"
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

void QtPainter::fillRows(const std::vector<Span> &rows, Color colour)
{
    if (rows.empty())
        return;
    const QRgb pixel = toQColor(colour).rgba();
    const int first = rows.front().y, last = rows.back().y;
    for (const Rect &p : m_current) {
        if (p.bottom() < first || p.top() > last)
            continue;
        // Rows run top to bottom, at most a few a line of pixels.
        auto row =
            std::lower_bound(rows.begin(), rows.end(), p.top(), [](const Span &s, int y) { return s.y < y; });
        for (; row != rows.end() && row->y <= p.bottom(); ++row) {
            const int x0 = std::max(row->x0, p.left()), x1 = std::min(row->x1, p.right());
            if (x0 <= x1)
                m_pixels->fillRow(row->y, x0, x1, pixel);
        }
    }
}

void QtPainter::line(Point a, Point b, int width, Color colour, bool roundEnds, bool dashed)
{
    // Wide lines with round ends only: Qt strokes them whole and clips the pixels after, so
    // their pixels are the same in any repaint. A line with flat ends is cut at the clip
    // first, which moves its pixels there.
    if (m_pixels && !dashed && roundEnds && width > 1)
        if (const std::vector<Span> *rows = strokeRows(a, b, width, roundEnds)) {
            // Qt's own pixels of the stroke, kept as rows, filled straight where the pieces are.
            fillRows(*rows, colour);
            return;
        }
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
    if (m_pixels && r.width >= 1 && r.height >= 1 && m_pixels->holds(toQRect(r.adjusted(0, 0, 1, 1)))) {
        // What Qt's painter covers with smoothing off, as plain fills: a one-pixel outline on
        // the edge pixels, the right and bottom ones a pixel further, the fill inside it (all
        // of r when there is no outline). Only well inside the image: across its edge Qt
        // leaves out a side of the outline.
        if (fill)
            fillRect(outline ? r.adjusted(1, 1, 0, 0) : r, *fill);
        if (outline) {
            const int right = r.x + r.width, bottom = r.y + r.height;
            fillRect({r.x, r.y, r.width + 1, 1}, *outline);
            fillRect({r.x, bottom, r.width + 1, 1}, *outline);
            fillRect({r.x, r.y + 1, 1, r.height - 1}, *outline);
            fillRect({right, r.y + 1, 1, r.height - 1}, *outline);
        }
        return;
    }
    clipToPieces();
    outlineAndFill(outline, fill);
    m_painter.drawRect(toQRect(r));
    m_painter.setBrush(Qt::NoBrush);
}

void QtPainter::ellipse(const Rect &r, std::optional<Color> outline, std::optional<Color> fill)
{
    if (m_pixels && outline && r.width == r.height) {
        // Qt's own rows of the circle, filled straight: no clip, no path. Only circles (the
        // markers, the eraser): a wide ellipse of an odd height is not quite the same figure
        // at every place, so it is drawn where it stands.
        const EllipseSpans spans = ellipseRows(r);
        if (fill)
            fillRows(spans.inside, *fill);
        fillRows(spans.outline, *outline);
        return;
    }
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
    const bool unscaled =
        m_painter.device()->devicePixelRatio() == 1 && !m_painter.deviceTransform().isScaling();
    if (over && !r.isEmpty() && unscaled)
        if (const QImage *picture = textPicture(font, utf8, colour, *over, {r.width, r.height}, align)) {
            m_painter.drawImage(toQPoint({r.x, r.y}), *picture);
            return;
        }
    m_painter.setPen(toQColor(colour));
    captionLayout(font, utf8).draw(m_painter, toQRect(r), toQt(align) | Qt::AlignTop);
}

} // namespace widgets::qt
