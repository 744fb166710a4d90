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

ScreenPixels::ScreenPixels(const QImage &image, QPoint offset)
    : m_image(&image),
      m_offset(offset),
      m_bits(const_cast<uchar *>(image.constBits())),
      m_stride(image.bytesPerLine()),
      m_width(image.width()),
      m_height(image.height())
{}

bool ScreenPixels::fill(const QRect &r, const QColor &colour) const
{
    if (colour.alpha() != 255)
        return false;
    const int left = std::max(r.left() + m_offset.x(), 0), top = std::max(r.top() + m_offset.y(), 0);
    const int right = std::min(r.right() + m_offset.x(), m_width - 1);
    const int bottom = std::min(r.bottom() + m_offset.y(), m_height - 1);
    if (left > right || top > bottom)
        return true;
    const QRgb pixel = colour.rgba();
    const qsizetype stride = m_stride;
    auto *row = m_bits + qsizetype(top) * stride + qsizetype(left) * qsizetype(sizeof(QRgb));
    const int width = right - left + 1, rows = bottom - top + 1;
    // Most fills of a step are a grid line's or a border's one or two pixels across: those
    // are written pixel by pixel. Wider ones copy their first row, which the library's copy
    // does faster than a loop.
    if (width <= 4) {
        for (int y = 0; y < rows; ++y, row += stride) {
            auto *p = reinterpret_cast<QRgb *>(row);
            for (int x = 0; x < width; ++x)
                p[x] = pixel;
        }
        return true;
    }
    const uchar *first = row;
    std::fill_n(reinterpret_cast<QRgb *>(row), width, pixel);
    const std::size_t bytes = std::size_t(width) * sizeof(QRgb);
    for (int y = 1; y < rows; ++y)
        std::memcpy(row + qsizetype(y) * stride, first, bytes);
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
    for (int y = onImage.top(); y <= onImage.bottom(); ++y)
        std::memcpy(m_bits + qsizetype(y) * m_stride + qsizetype(onImage.left()) * 4,
                    from.constScanLine(y + shift.y()) + qsizetype(onImage.left() + shift.x()) * 4,
                    std::size_t(onImage.width()) * 4);
    return true;
}

} // namespace widgets::qt
