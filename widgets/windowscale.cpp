#include "widgets/windowscale.h"

#include <algorithm>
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
    // Read as whole digits over a power of ten: at most fifteen digits are exact in a double,
    // so the one division rounds the decimal correctly, the same in every build and locale.
    double digits = 0, divisor = 1;
    bool point = false, anyDigit = false;
    for (char c : text) {
        if (c == '.') {
            if (point)
                return std::nullopt;
            point = true;
        }
        else if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            anyDigit = true;
            if (point)
                divisor *= 10;
        }
        else
            return std::nullopt;
    }
    if (!anyDigit)
        return std::nullopt;
    const double value = digits / divisor;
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
