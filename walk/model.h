#pragma once
// The lesson's arithmetic: where the walkers stand at an elapsed time, where their points lie
// on the distance-time graph, how far apart two walkers are, and the texts in which times and
// gaps are shown. Pure functions, no window anywhere near them.

#include <string>
#include <string_view>

namespace walk {

enum class Walker { A = 0, B = 1, C = 2 };
enum class Pair { AB, BC };

// Top of the walker's marker on the road (window pixels) at t tenths of a minute.
float MarkerTop(Walker walker, float t);
// x of every walker's graph point at time t (gamen pixels): one pixel per step.
float GraphX(float t);
// y of the walker's graph point at time t (gamen pixels).
float GraphY(Walker walker, float t);
// The same y before its rounding to single precision (the gap tag sits half way between two
// such values, rounded once).
double GraphYExact(Walker walker, float t);
// Metres between the two walkers of a pair, always a whole number.
float GapValue(Pair pair, float t);
// A number as the lesson shows numbers: seven significant digits, a blank before a
// non-negative value, no zero before the point (" .5"). Outside 0.0001 <= |v| < 10 000 000
// (which the lesson never reaches) a mantissa and exponent, " 1.234568E+07"; " Inf", "-Inf",
// " NaN". Every text of a finite v reads back through NumericPrefix as v to seven digits.
std::string NumberText(float v);
// The elapsed time shown in the time box: " 0.0", "0.5", " 9.9", " 10.0".
std::string FormatTime(float t);
// The number a text begins with, 0 when it begins with none. Never fails on any text.
// Blanks in front (space, tab, ideographic space) are skipped; full-width digits, point, signs
// and E read as their ASCII twins. Too large a number gives an infinity.
double NumericPrefix(std::string_view text);
// True when a manual run stops at this time text: a whole minute other than the last one.
// A text reading as an infinity is no minute.
bool IsStopMinute(std::string_view text, double lastMinute);
// The display speed in milliseconds for the text of the speed box: NumericPrefix rounded
// half to even, clamped to the 32-bit signed range.
int DisplaySpeed(std::string_view text);

} // namespace walk
