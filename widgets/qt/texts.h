#pragma once
// Captions laid out once per text and font: the same layout gives a label its size, the
// pixels its glyphs reach and its pixels, and a caption on a plain background is kept as a
// picture and copied when repainted.

#include "widgets/types.h"

#include <QImage>
#include <QTextLayout>

#include <cstddef>
#include <optional>
#include <string_view>

class QPainter;

namespace widgets::qt {

// One line of text in one font, shaped once. Drawing it gives the pixels of
// QPainter::drawText(box, align | Qt::TextSingleLine, text) in the same font, so a caption
// painted through it looks exactly as the toolkit would draw it, on any painter, scaled or not.
class CaptionLayout {
public:
    CaptionLayout(const QFont &font, const QString &text);
    CaptionLayout(const CaptionLayout &) = delete;
    CaptionLayout &operator=(const CaptionLayout &) = delete;

    // The advance and line height, rounded as the font's metrics round them.
    Size size() const { return m_size; }
    // The pixels the glyphs may touch, the line's top-left at (0, 0), a pixel to spare around.
    Rect ink() const { return m_ink; }
    // Draws the text in the painter's pen, placed in `box` as `align` says (horizontal and
    // vertical; the top when no vertical alignment is given).
    void draw(QPainter &painter, const QRect &box, Qt::Alignment align) const;

private:
    QTextLayout m_layout;
    bool m_empty;
    Size m_size;
    Rect m_ink;
};

// The layout of the text in the font, made on first use and kept (a few hundred at most, so a
// caption that changes all the time cannot grow the store without end). The reference holds
// until the next layout is asked for.
const CaptionLayout &captionLayout(const Font &font, std::string_view utf8);
const CaptionLayout &captionLayout(const QFont &font, const QString &text);

// How many layouts are kept now.
std::size_t keptCaptionLayouts();

// The size of one line of the text in the font, as it is drawn.
Size textSize(const Font &font, std::string_view utf8);

// The pixels the text's glyphs may touch, drawn with its line's top-left at (0, 0), with a
// pixel to spare on every side.
Rect textInk(const Font &font, std::string_view utf8);

// The text drawn from the top of a box of `size` filled with `back`, placed across it as
// `align` says: the same pixels as drawing it there. None when the text's ink reaches beyond
// the box (a tall face in a short label), since what lies beneath it there is not known.
const QImage *textPicture(const Font &font, std::string_view utf8, Color colour, Color back, Size size,
                          Align align);

} // namespace widgets::qt
