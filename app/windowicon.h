#pragma once
// The lesson's icon for the window's frame, the task bar and the window switcher: the
// packaged scalable icon, rendered when the program is built at the sizes desktops ask for,
// smallest first.

#include "widgets/windowicon.h"

#include <span>

namespace lesson {

std::span<const widgets::IconImage> WindowIconImages();

} // namespace lesson
