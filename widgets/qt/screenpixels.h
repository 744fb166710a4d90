#pragma once
// Plain fills and copies written straight into the image a raster painter draws on.

#include <QImage>
#include <QPoint>
#include <QRect>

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

private:
    ScreenPixels(const QImage &image, QPoint offset) : m_image(&image), m_offset(offset) {}
    const QImage *m_image;
    QPoint m_offset; // the painter's translation to the image
};

} // namespace widgets::qt
