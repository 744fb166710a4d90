/*
 * Describes a gothic font in points and converts points to whole pixels: 9 become 12.
 */
#include "widgets/font.h"

#include <cmath>

namespace widgets {

int Font::pixelSize() const
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

Font gothicFont(double points, bool bold)
{
    return Font{"ＭＳ Ｐゴシック", points, bold};
}

} // namespace widgets
