/*
 * Looks up a colour in a constant table by index, checking the range before it reads.
 */
#include "widgets/palette.h"

#include <array>

namespace widgets {

Color paletteColor(int index)
{
    static constexpr std::array<std::uint32_t, 16> colours = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    // Checked while still signed, since -1 cast to std::size_t would be huge.
    if (index < 0 || index >= static_cast<int>(colours.size()))
        return Color::rgb(colours[0]);
    return Color::rgb(colours[static_cast<std::size_t>(index)]);
}

} // namespace widgets
