#pragma once
// What the desktop offers the window before the toolkit starts: the work area of the screen the
// window opens on, read straight from the X server, since the scale must be known before Qt
// exists and Qt's own screens are only there after.

#include "widgets/types.h"

#include <optional>

namespace widgets::qt {

// The work area (the screen less its panels) of the primary monitor of the X display the
// program will open on; nullopt where there is none (another platform, no display).
std::optional<Size> StartScreenWorkArea();

} // namespace widgets::qt
