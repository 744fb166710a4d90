#pragma once
// The sixteen standard colours, addressed by index 0 to 15.

#include "widgets/types.h"

namespace widgets {

// Indices outside 0..15 give black rather than failing.
Color paletteColor(int index);

} // namespace widgets
