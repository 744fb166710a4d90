#pragma once
// Plain fills and copies written straight into the image a raster painter draws on.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <optional>

class QPainter;

namespace widgets::qt {

// The pixels under a painter whose every device pixel is one pixel of a 32-bit opaque-or-
// premultiplied image, reached through a whole-pixel translation. An opaque fill there is
// the colour's 32-bit value in every pixel, exactly what the painter would store, and needs
// none of the painter's work on clips, spans and blending, which costs many times the fill
// for the small rects of a step (a grid line's few pixels inside a piece of a repaint).
// Writing bypasses the painter's clip: the caller keeps to what it may paint.
class ScreenPixels {
public:
    // The pixels under `painter`, when they can be written so; none through a scaled view,
    // on another engine or another format.
    static std::optional<ScreenPixels> of(QPainter &painter);

    // Fills `r` (in the painter's coordinates) with the opaque `colour`; false, and nothing
    // written, for a colour that is not opaque.
    bool fill(const QRect &r, const QColor &colour) const;
    // Copies `from`'s pixels at `source` to `r`; false for an image of another format.
    bool copy(const QRect &r, const QImage &from, QPoint source) const;
    // Whether `r` (in the painter's coordinates) lies wholly on the image.
    bool holds(const QRect &r) const
    {
        return r.left() + m_offset.x() >= 0 && r.top() + m_offset.y() >= 0 &&
               r.right() + m_offset.x() < m_width && r.bottom() + m_offset.y() < m_height;
    }
    // Pixels x0 .. x1 (both included) of row y, in the painter's coordinates, set to `pixel`
    // (an opaque colour's 32-bit value): the rows of a figure, a few pixels each, cost no more
    // than their pixels.
    void fillRow(int y, int x0, int x1, QRgb pixel) const
    {
        y += m_offset.y();
        x0 = std::max(x0 + m_offset.x(), 0);
        x1 = std::min(x1 + m_offset.x(), m_width - 1);
        if (y < 0 || y >= m_height || x0 > x1)
            return;
        auto *p = reinterpret_cast<QRgb *>(m_bits + qsizetype(y) * m_stride) + x0;
        for (int n = x1 - x0 + 1; n > 0; --n)
            *p++ = pixel;
    }

private:
    ScreenPixels(const QImage &image, QPoint offset);
    const QImage *m_image;
    QPoint m_offset; // the painter's translation to the image
    // The image's pixels, read once: the painter draws into these very pixels as it goes, so
    // they are written in place, never through a detached copy.
    uchar *m_bits;
    qsizetype m_stride;
    int m_width, m_height;
};

} // namespace widgets::qt
