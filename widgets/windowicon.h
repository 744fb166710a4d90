#pragma once
// A window's icon at one size, as each platform can best take it: the desktop's toolkit takes
// pixels as they are, a browser reads an image file.

#include <cstdint>
#include <span>

namespace widgets {

struct IconImage {
    int size; // width and height, in pixels
    // The picture as a PNG file.
    std::span<const unsigned char> png;
    // The same picture's pixels, row by row, each 0xAARRGGBB with the colour already multiplied
    // by its alpha; empty where the build had nothing to read the PNG with.
    std::span<const std::uint32_t> pixels;
};

} // namespace widgets
