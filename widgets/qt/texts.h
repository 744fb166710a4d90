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

// The text drawn from the top of a box of `size` filled with `back`, placed across it as
// `align` says and clipped to it: the same pixels as drawing it there.
const QImage &textPicture(const Font &font, std::string_view utf8, Color colour, Color back, Size size,
                          Align align);

} // namespace widgets::qt
