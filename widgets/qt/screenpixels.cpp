#include "widgets/qt/screenpixels.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace widgets::qt {

std::optional<ScreenPixels> ScreenPixels::of(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return std::nullopt;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return std::nullopt;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()))
        return std::nullopt;
    const auto &image = *static_cast<const QImage *>(engine->paintDevice());
    // An opaque pixel is the same 32-bit value in both formats.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    if (image.devicePixelRatio() != 1)
        return std::nullopt;
    return ScreenPixels(image, QPoint(int(t.dx()), int(t.dy())));
}

bool ScreenPixels::fill(const QRect &r, const QColor &colour) const
{
    if (colour.alpha() != 255)
        return false;
    const QRect onImage = r.translated(m_offset) & m_image->rect();
    if (onImage.isEmpty())
        return true;
    const QRgb pixel = colour.rgba();
    // The painter draws into these very pixels as it goes: they are written in place, never
    // through a detached copy.
    auto *bits = const_cast<uchar *>(m_image->constBits());
    auto rowAt = [&](int y) {
        return reinterpret_cast<QRgb *>(bits + qsizetype(y) * m_image->bytesPerLine()) + onImage.left();
    };
    const QRgb *first = rowAt(onImage.top());
    std::fill(rowAt(onImage.top()), rowAt(onImage.top()) + onImage.width(), pixel);
    // The other rows are copies of the first: the library's copy is faster than a loop for
    // all but the narrowest, the lines a pixel or two wide, which are written pixel by pixel.
    const std::size_t bytes = std::size_t(onImage.width()) * sizeof(QRgb);
    for (int y = onImage.top() + 1; y <= onImage.bottom(); ++y) {
        if (onImage.width() <= 4)
            std::fill(rowAt(y), rowAt(y) + onImage.width(), pixel);
        else
            std::memcpy(rowAt(y), first, bytes);
    }
    return true;
}

bool ScreenPixels::copy(const QRect &r, const QImage &from, QPoint source) const
{
    if (from.format() != QImage::Format_RGB32 && from.format() != m_image->format())
        return false;
    if (from.devicePixelRatio() != 1)
        return false;
    // Only what lies both on the image and in `from`.
    QRect onImage = r.translated(m_offset) & m_image->rect();
    const QPoint shift = source - r.topLeft() - m_offset; // image pixel to `from` pixel
    onImage &= from.rect().translated(-shift);
    if (onImage.isEmpty())
        return true;
    auto *bits = const_cast<uchar *>(m_image->constBits());
    for (int y = onImage.top(); y <= onImage.bottom(); ++y)
        std::memcpy(bits + qsizetype(y) * m_image->bytesPerLine() + qsizetype(onImage.left()) * 4,
                    from.constScanLine(y + shift.y()) + qsizetype(onImage.left() + shift.x()) * 4,
                    std::size_t(onImage.width()) * 4);
    return true;
}

} // namespace widgets::qt
