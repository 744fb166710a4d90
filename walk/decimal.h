#pragma once
// Exact conversions between binary floating point and decimal digits, done in plain integer
// arithmetic. The lesson's texts must come out the same on the desktop and in the browser, whose
// C and C++ libraries differ in what they offer (and in how they report a subnormal result), so
// the model relies on no library conversion at all; nor on the locale.

#include <string>
#include <string_view>

namespace walk {

// A positive decimal 0.d1d2d3... x 10^exponent, written as its digits ('0'..'9').
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The finite non-negative `magnitude` rounded to `count` significant digits (at least 1), a value
// exactly halfway going to the even digit; trailing zeros dropped, at least one digit kept.
// Zero gives the digits "0" and the exponent 0.
DecimalDigits RoundToSignificantDigits(double magnitude, int count);

// The double nearest to 0.`digits` x 10^`exponent`, a value exactly halfway between two doubles
// going to the even one; an infinity beyond the largest double, 0 below half the smallest.
// `digits` holds only '0'..'9'; every digit counts, however many there are.
double NearestDouble(std::string_view digits, int exponent);

} // namespace walk
