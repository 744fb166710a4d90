#include "widgets/windowscale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace widgets {

double LargestFittingScale(Size area, Size design)
{
    if (design.width <= 0 || design.height <= 0)
        return 0;
    // Counted in whole steps, so no rounding of a product decides whether a step fits.
    const int stepsPerUnit = static_cast<int>(1 / scaleStep);
    const int largestSteps = static_cast<int>(largestScale * stepsPerUnit);
    int steps = 0;
    while (steps < largestSteps && design.width * (steps + 1) <= area.width * stepsPerUnit &&
           design.height * (steps + 1) <= area.height * stepsPerUnit)
        ++steps;
    return steps * scaleStep;
}

double StartScale(Size workArea, Size design)
{
    const double fitting = LargestFittingScale(workArea, design);
    if (fitting >= 1.25)
        return fitting;
    if (fitting < 1)
        return std::max(fitting, smallestScale);
    return 1;
}

std::optional<double> ParseScale(std::string_view text)
{
    // Plain decimals only: no sign, no exponent, no blanks, nothing after the number.
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '.')
            return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (!(value >= smallestScale && value <= largestScale))
        return std::nullopt;
    return value;
}

Size ScaledSize(Size design, double scale)
{
    return {static_cast<int>(std::floor(design.width * scale + 0.5)),
            static_cast<int>(std::floor(design.height * scale + 0.5))};
}

} // namespace widgets
