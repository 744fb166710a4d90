#pragma once
// Captions laid out once per text and font: the same layout gives a label its size and its
// pixels, and a caption on a plain background is kept as a picture and copied when repainted.

#include "widgets/types.h"

#include <QImage>

#include <optional>
#include <string_view>

namespace widgets::qt {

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
