// Fuzz target: the number reader behind the display-speed box. A teacher can type or paste
// anything into that box, and every step of a run reads it again, so the reader and the delay
// made from it must survive any bytes: no crash, no sanitizer report, no NaN, a delay that
// fits the 32-bit wait.
//
// Besides the checks on any input, the value read is compared with an independent reading:
// a small scanner picks out the number the text begins with, written in ASCII, and the C
// library's strtod converts it. The two must agree to the last bit.

#include "walk/model.h"

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

static_assert(sizeof(int) == sizeof(std::int32_t), "the display speed is a 32-bit wait");

namespace {

void PrintBytes(std::string_view text)
{
    std::fprintf(stderr, "input (%zu bytes):", text.size());
    for (const char c : text)
        std::fprintf(stderr, " %02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
}

[[noreturn]] void Fail(std::string_view text, const char *what, double expected, double got)
{
    std::fprintf(stderr, "numeric_prefix_fuzz: %s: expected %.17g, got %.17g\n", what, expected, got);
    PrintBytes(text);
    std::abort();
}

// What the reader makes of the characters of the speed box: ASCII digits, point, signs, E and
// e, blanks (space, tab), and the full-width forms a Japanese input method types, with the
// ideographic space as a blank. Anything else ends the number.
struct Twin {
    std::string_view utf8;
    char ascii;
};

constexpr Twin kTwins[] = {
    {"\xE3\x80\x80", ' '}, // U+3000 ideographic space
    {"\xEF\xBC\x8B", '+'}, // U+FF0B
    {"\xEF\xBC\x8D", '-'}, // U+FF0D
    {"\xEF\xBC\x8E", '.'}, // U+FF0E
    {"\xEF\xBC\xA5", 'E'}, // U+FF25
    {"\xEF\xBD\x85", 'e'}, // U+FF45
    {"\xEF\xBC\x90", '0'}, {"\xEF\xBC\x91", '1'}, {"\xEF\xBC\x92", '2'}, {"\xEF\xBC\x93", '3'},
    {"\xEF\xBC\x94", '4'}, {"\xEF\xBC\x95", '5'}, {"\xEF\xBC\x96", '6'}, {"\xEF\xBC\x97", '7'},
    {"\xEF\xBC\x98", '8'}, {"\xEF\xBC\x99", '9'},
};

// The character at the front of rest as the reader sees it (0 for any other), and its length.
char Next(std::string_view rest, std::size_t &length)
{
    length = 1;
    const char c = rest.front();
    if (c == '\t')
        return ' ';
    if (std::string_view("0123456789.+-eE ").find(c) != std::string_view::npos)
        return c;
    for (const Twin &twin : kTwins) {
        if (rest.starts_with(twin.utf8)) {
            length = twin.utf8.size();
            return twin.ascii;
        }
    }
    return 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number the text begins with: blanks, a sign, digits with at most one point, and an
// exponent only when a digit follows the E and its sign; 0 when no digit comes before the E.
double IndependentReading(std::string_view text)
{
    std::string symbols; // the text as the reader sees it, one ASCII character per symbol
    while (!text.empty()) {
        std::size_t length = 1;
        const char c = Next(text, length);
        symbols.push_back(c == 0 ? '?' : c);
        text.remove_prefix(length);
    }

    std::size_t i = symbols.find_first_not_of(' ');
    if (i == std::string::npos)
        return 0.0;
    std::string number;
    if (symbols[i] == '+' || symbols[i] == '-')
        number.push_back(symbols[i++]);
    bool digit = false;
    bool point = false;
    for (; i < symbols.size(); ++i) {
        if (IsDigit(symbols[i])) {
            digit = true;
        } else if (symbols[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number.push_back(symbols[i]);
    }
    if (!digit)
        return 0.0;
    if (i < symbols.size() && (symbols[i] == 'E' || symbols[i] == 'e')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < symbols.size() && (symbols[j] == '+' || symbols[j] == '-'))
            exponent.push_back(symbols[j++]);
        const std::size_t firstDigit = j;
        while (j < symbols.size() && IsDigit(symbols[j]))
            exponent.push_back(symbols[j++]);
        if (j > firstDigit)
            number += exponent;
    }
    // Nothing in this program calls setlocale, so strtod reads the point of the "C" locale.
    return std::strtod(number.c_str(), nullptr);
}

// The delay for a value read: rounded to the nearest whole millisecond, halves to even (the
// default rounding mode, checked at start-up), held inside the 32-bit range; NaN waits not at all.
int IndependentSpeed(double v)
{
    if (std::isnan(v))
        return 0;
    const double whole = std::nearbyint(v);
    if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(whole);
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (std::fegetround() != FE_TONEAREST) {
        std::fprintf(stderr, "numeric_prefix_fuzz: the rounding mode is not round-to-nearest\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    const double v = walk::NumericPrefix(text);
    if (std::isnan(v))
        Fail(text, "NumericPrefix gave NaN", 0.0, v);
    const double expected = IndependentReading(text);
    if (!SameBits(v, expected))
        Fail(text, "NumericPrefix differs from strtod", expected, v);

    const int speed = walk::DisplaySpeed(text);
    const int expectedSpeed = IndependentSpeed(v);
    if (speed != expectedSpeed)
        Fail(text, "DisplaySpeed is not the rounded, clamped value", expectedSpeed, speed);
    return 0;
}
