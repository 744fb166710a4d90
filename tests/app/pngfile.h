#pragma once
// Saving a picture read off the X server. Kept apart from the Xlib code: Xlib's headers
// define macros (Status, CursorShape) that Qt's headers cannot live with.

#include <cstdint>
#include <string>
#include <vector>

namespace xprobe {

// Writes width x height pixels, 0xRRGGBB row by row, as a PNG file.
bool savePng(const std::string &path, int width, int height, const std::vector<std::uint32_t> &rgb);
// Reads a picture back as 0xRRGGBB row by row; false if it cannot be read.
bool loadPng(const std::string &path, int &width, int &height, std::vector<std::uint32_t> &rgb);

} // namespace xprobe
