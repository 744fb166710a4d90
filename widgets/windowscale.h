#pragma once
// How large the window stands on a screen. The layout is made in design pixels; a classroom
// projector or a large monitor shows it larger, a netbook smaller, always by a whole number of
// quarter steps so that lines and texts keep simple proportions to the design.

#include "widgets/types.h"

#include <optional>
#include <string_view>

namespace widgets {

// The bounds of a scale chosen on the command line.
inline constexpr double smallestScale = 0.5;
inline constexpr double largestScale = 4.0;
// Scales come in these steps.
inline constexpr double scaleStep = 0.25;

// The largest step (at most `largestScale`) at which `design` fits into `area`; 0 when not even
// one step fits.
double LargestFittingScale(Size area, Size design);

// The scale the window opens at on a screen whose work area is `workArea`: larger than 1 only
// when at least 1.25 fits (a screen barely larger than the design keeps it at its own size);
// smaller than 1 only when the design does not fit, at the largest step that does, so that
// every control stays on the screen (never below `smallestScale`).
double StartScale(Size workArea, Size design);

// A scale as typed on the command line: a decimal number from `smallestScale` to
// `largestScale`; nullopt for anything else.
std::optional<double> ParseScale(std::string_view text);

// The window's client size at a scale, in screen pixels: the design size times the scale,
// to the nearest pixel with halves rounded up, as the toolkit sizes the window (687 x 1.5 =
// 1030.5 makes 1031 rows). A scale that fits by LargestFittingScale fits rounded too.
Size ScaledSize(Size design, double scale);

} // namespace widgets
