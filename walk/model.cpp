#include "walk/model.h"

#include "walk/decimal.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace walk {

namespace {

// ---------------------------------------------------------------------------------------------
// Road and graph
// ---------------------------------------------------------------------------------------------

// Walkers A and B go up toward the park, walker C down toward the plaza. The pixel rate is kept
// as the quotient the lesson teaches (328 px per 100 steps, ...), so that the double arithmetic
// below runs quotient first, then the product with t, then the base.
struct Course {
    double pixels;  // way on the road in pixels
    double steps;   // tenths of a minute the walker needs for it
    bool up;        // toward the park (y decreases)
};

Course CourseOf(Walker walker)
{
    switch (walker) {
    case Walker::A:
        return {328.0, 100.0, true};
    case Walker::B:
        return {328.0, 300.0, true};
    case Walker::C:
        return {246.0, 100.0, false};
    }
    return {328.0, 100.0, true};
}

// One rounding to single precision, at the very end.
double TravelExact(Walker walker, double base, float t)
{
    const Course course = CourseOf(walker);
    const double quotient = course.pixels / course.steps;
    const double product = quotient * static_cast<double>(t);
    return course.up ? base - product : product + base;
}

float Travel(Walker walker, double base, float t)
{
    return static_cast<float>(TravelExact(walker, base, t));
}

constexpr double kMarkerBase = 368.0;  // marker Top at the school
constexpr double kGraphBase = 375.0;   // y of the graph's origin in gamen

// ---------------------------------------------------------------------------------------------
// Number texts
// ---------------------------------------------------------------------------------------------

// Seven significant digits of |v| (v converted exactly to double first; a value exactly halfway
// goes to the even digit, 1234568.5 to 1234568), trailing zeros dropped (at least one digit is
// kept), and the decimal exponent of the first digit.
struct Rounded {
    std::string digits;
    int exponent = 0;
};

Rounded RoundSeven(float v)
{
    const DecimalDigits seven = RoundToSignificantDigits(std::fabs(static_cast<double>(v)), 7);
    if (seven.digits == "0")
        return {"0", 0};
    return {seven.digits, seven.exponent - 1};
}

// The lesson's numbers all lie between 0.1 and a few thousand; the plain form is kept for
// 0.0001 <= |v| < 10 000 000 (after rounding) and for 0.
constexpr int kPlainLowestExponent = -4;
constexpr int kPlainHighestExponent = 6;

std::string PlainDigits(const Rounded& r)
{
    std::string text;
    if (r.exponent < 0) {
        text.push_back('.');
        text.append(static_cast<std::size_t>(-r.exponent - 1), '0');
        text += r.digits;
        return text;
    }
    const std::size_t whole = static_cast<std::size_t>(r.exponent) + 1;
    if (r.digits.size() <= whole) {
        text = r.digits;
        text.append(whole - r.digits.size(), '0');
        return text;
    }
    text = r.digits.substr(0, whole);
    text.push_back('.');
    text += r.digits.substr(whole);
    return text;
}

std::string ExponentDigits(const Rounded& r)
{
    std::string text(1, r.digits[0]);
    if (r.digits.size() > 1) {
        text.push_back('.');
        text += r.digits.substr(1);
    }
    text.push_back('E');
    text.push_back(r.exponent < 0 ? '-' : '+');
    const int e = r.exponent < 0 ? -r.exponent : r.exponent;
    if (e < 10)
        text.push_back('0');
    text += std::to_string(e);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Reading a number at the start of a text
// ---------------------------------------------------------------------------------------------

// What one character of the text means to the number reader. Full-width forms typed with a
// Japanese input method count as their ASCII twins; any other byte, including a stray or
// truncated UTF-8 sequence, is Other and ends the number.
struct Symbol {
    char ascii;        // '0'..'9', '.', '+', '-', 'E', ' ' (blank), or 0 for anything else
    std::size_t size;  // bytes it takes in the text
};

Symbol SymbolAt(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return {0, 0};
    const unsigned char c0 = static_cast<unsigned char>(text[i]);
    if (c0 < 0x80) {
        const char c = static_cast<char>(c0);
        if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-')
            return {c, 1};
        if (c == 'E' || c == 'e')
            return {'E', 1};
        if (c == ' ' || c == '\t')
            return {' ', 1};
        return {0, 1};
    }
    if (i + 2 < text.size()) {
        const unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
        const unsigned char c2 = static_cast<unsigned char>(text[i + 2]);
        // U+3000 ideographic space: E3 80 80.
        if (c0 == 0xE3 && c1 == 0x80 && c2 == 0x80)
            return {' ', 3};
        // U+FF01..U+FF3F: EF BC 81..BF; U+FF40..U+FF7F: EF BD 80..BF.
        if (c0 == 0xEF && c1 == 0xBC) {
            if (c2 >= 0x90 && c2 <= 0x99)  // U+FF10..U+FF19 full-width digits
                return {static_cast<char>('0' + (c2 - 0x90)), 3};
            if (c2 == 0x8E)  // U+FF0E full-width full stop
                return {'.', 3};
            if (c2 == 0x8B)  // U+FF0B full-width plus
                return {'+', 3};
            if (c2 == 0x8D)  // U+FF0D full-width hyphen-minus
                return {'-', 3};
            if (c2 == 0xA5)  // U+FF25 full-width E
                return {'E', 3};
        }
        if (c0 == 0xEF && c1 == 0xBD && c2 == 0x85)  // U+FF45 full-width e
            return {'E', 3};
    }
    return {0, 1};
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits beyond this many are not kept one by one: 800 significant digits decide the nearest
// double of any decimal (its halfway points need fewer than 770), and one extra nonzero digit
// stands in for whatever nonzero digits were dropped.
constexpr std::size_t kKeptDigits = 800;
// Decimal exponents far beyond the double range are held at this size; it keeps every sum
// below far from overflowing while any value it stands for is still inf or 0.
constexpr std::int64_t kExponentCap = 1'000'000'000;

std::int64_t Capped(std::int64_t value)
{
    if (value > kExponentCap)
        return kExponentCap;
    if (value < -kExponentCap)
        return -kExponentCap;
    return value;
}

} // namespace

float MarkerTop(Walker walker, float t)
{
    return Travel(walker, kMarkerBase, t);
}

float GraphX(float t)
{
    return t + 80.0f;
}

float GraphY(Walker walker, float t)
{
    return Travel(walker, kGraphBase, t);
}

double GraphYExact(Walker walker, float t)
{
    return TravelExact(walker, kGraphBase, t);
}

float GapValue(Pair pair, float t)
{
    float metres = 0.0f;
    if (t <= 100.0f) {
        metres = (pair == Pair::AB ? 16.0f : 26.0f) * t;
    } else if (pair == Pair::AB) {
        metres = 1600.0f - (t - 100.0f) * 8.0f;  // B closes in on A, who waits at the park
    } else {
        metres = (t - 100.0f) * 8.0f + 2600.0f;  // B walks on away from C at the plaza
    }
    return std::floor(metres);
}

// The plain form is what the lesson shows: " 1600", " .5", "-600". Values outside the lesson's
// range still get a text that reads back as the same seven-digit number:
//   |v| >= 10 000 000 or 0 < |v| < 0.0001 (after rounding): mantissa and a signed exponent of
//   at least two digits, " 1.234568E+07", "-1.5E-05", " 3.402823E+38", " 1.401298E-45";
//   infinities and NaN: " Inf", "-Inf", " NaN" (these read back as 0).
// -0 counts as 0 and gets the blank.
std::string NumberText(float v)
{
    if (std::isnan(v))
        return " NaN";
    const std::string sign = v < 0.0f ? "-" : " ";
    if (std::isinf(v))
        return sign + "Inf";
    const Rounded rounded = RoundSeven(v);
    const bool zero = rounded.digits == "0";
    const bool plain = zero || (rounded.exponent >= kPlainLowestExponent
                                && rounded.exponent <= kPlainHighestExponent);
    return sign + (plain ? PlainDigits(rounded) : ExponentDigits(rounded));
}

// Runs the time box's steps one by one: " .5" becomes "0.5" (its first point stands second),
// then a text without a point gets ".0".
std::string FormatTime(float t)
{
    const float minutes = t / 10.0f;
    std::string s = NumberText(minutes);
    if (s.find('.') == 1) {
        std::string shown(1, '0');
        shown.append(s, s.size() - 2, 2);
        s = shown;
    }
    if (s.find('.') == std::string::npos)
        s += ".0";
    return s;
}

// Reads blanks (space, tab, ideographic space), a sign, digits with one point, and an exponent
// that counts only when at least one digit follows the E and its sign. A blank anywhere after
// the blanks in front ends the number ("1 2" is 1, "- 5" is 0). No radix prefixes: "0x1A" is 0.
// The digits kept (a bounded number) are turned into the nearest double by exact integer
// arithmetic, independently of the locale and of the C library.
double NumericPrefix(std::string_view text)
{
    std::size_t i = 0;
    for (Symbol s = SymbolAt(text, i); s.ascii == ' '; s = SymbolAt(text, i))
        i += s.size;

    bool negative = false;
    if (const Symbol s = SymbolAt(text, i); s.ascii == '+' || s.ascii == '-') {
        negative = s.ascii == '-';
        i += s.size;
    }

    // The value read is 0.<significant> x 10^exponent.
    std::string significant;
    bool dropped = false;  // a nonzero digit beyond kKeptDigits
    bool anyDigit = false;
    std::int64_t exponent = 0;
    bool afterPoint = false;
    for (Symbol s = SymbolAt(text, i);; s = SymbolAt(text, i)) {
        if (s.ascii == '.' && !afterPoint) {
            afterPoint = true;
        } else if (IsDigit(s.ascii)) {
            anyDigit = true;
            if (significant.empty() && s.ascii == '0') {
                if (afterPoint)
                    exponent = Capped(exponent - 1);
            } else {
                if (significant.size() < kKeptDigits)
                    significant.push_back(s.ascii);
                else if (s.ascii != '0')
                    dropped = true;
                if (!afterPoint)
                    exponent = Capped(exponent + 1);
            }
        } else {
            break;
        }
        i += s.size;
    }
    if (!anyDigit)
        return 0.0;

    if (const Symbol e = SymbolAt(text, i); e.ascii == 'E') {
        std::size_t j = i + e.size;
        bool negativeExponent = false;
        if (const Symbol s = SymbolAt(text, j); s.ascii == '+' || s.ascii == '-') {
            negativeExponent = s.ascii == '-';
            j += s.size;
        }
        std::int64_t written = 0;
        bool exponentDigit = false;
        for (Symbol s = SymbolAt(text, j); IsDigit(s.ascii); s = SymbolAt(text, j)) {
            exponentDigit = true;
            written = Capped(written * 10 + (s.ascii - '0'));
            j += s.size;
        }
        if (exponentDigit)
            exponent = Capped(exponent + (negativeExponent ? -written : written));
    }

    const double sign = negative ? -1.0 : 1.0;
    if (significant.empty())
        return sign * 0.0;
    // 0.1 x 10^310 is already beyond the largest double; 0.999... x 10^-324 is below half the
    // smallest one.
    if (exponent > 310)
        return sign * std::numeric_limits<double>::infinity();
    if (exponent < -324)
        return sign * 0.0;

    if (dropped)
        significant.push_back('1');
    return sign * NearestDouble(significant, static_cast<int>(exponent));
}

// A text reading as an infinite number (say "1e999" typed over the time box) is no minute at
// all, so it never stops a run, though inf equals its own integer part.
bool IsStopMinute(std::string_view text, double lastMinute)
{
    const double v = NumericPrefix(text);
    if (!std::isfinite(v))
        return false;
    return v == std::floor(v) && v != lastMinute;
}

// Halves go to the even neighbour whatever the floating-point rounding mode: 12.5 waits 12 ms,
// 13.5 waits 14 ms. Speeds beyond the 32-bit range are held at its ends (a wait of 2147483647
// ms, or no wait for a negative one).
int DisplaySpeed(std::string_view text)
{
    static_assert(std::numeric_limits<int>::digits == 31, "the display speed is a 32-bit int");
    const double v = NumericPrefix(text);
    if (std::isnan(v))
        return 0;
    constexpr double kHighest = static_cast<double>(std::numeric_limits<int>::max());
    constexpr double kLowest = static_cast<double>(std::numeric_limits<int>::min());
    if (v >= kHighest)
        return std::numeric_limits<int>::max();
    if (v <= kLowest)
        return std::numeric_limits<int>::min();
    // |v| < 2^31 here, so the fraction v - floor(v) is exact.
    double whole = std::floor(v);
    const double fraction = v - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    if (whole >= kHighest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

} // namespace walk
