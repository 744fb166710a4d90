#pragma once
// The lesson's icon for the window's frame, the task bar and the window switcher: the
// packaged scalable icon, rendered when the program is built, as PNG files of the sizes
// desktops ask for, smallest first.

#include <span>

namespace lesson {

std::span<const std::span<const unsigned char>> WindowIconImages();

} // namespace lesson
