// Fuzz target: the texts in which the lesson shows numbers and times. The input is read as a
// run of single-precision bit patterns (4 bytes each, the last one padded with zeros), so the
// fuzzer reaches every kind of float: zeros of both signs, subnormals, the largest values,
// infinities, NaNs with any payload.
//
// For every float v:
//   - NumberText(v) reads back through NumericPrefix as v rounded to seven significant digits
//     (taken independently from the C library's "%.6e"), for every finite v;
//   - it begins with a blank for v >= 0 (-0 included: " 0") and with "-" for v < 0;
//   - it is plain (" 1600", " .5") exactly for 0 and for 0.0001 <= |rounded v| < 10 000 000,
//     with at most seven significant digits, no zero before the point, no trailing zeros after
//     it and no point without a digit after it; otherwise mantissa, E, sign and exponent;
//   - FormatTime(v) does not fail.
// Every 4 bytes also name a whole step t in 0..300 (the bit pattern modulo 301): FormatTime(t)
// shows one decimal, in the lengths the time box has, and reads back as t / 10.

#include "walk/model.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char *what, float v, const std::string &text)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    std::fprintf(stderr, "number_text_fuzz: %s: v = %.9g (bits 0x%08x), text \"%s\"\n", what,
                 static_cast<double>(v), static_cast<unsigned>(bits), text.c_str());
    std::abort();
}

// v rounded to seven significant digits by the C library (this program never calls setlocale,
// so both conversions use the "C" locale's point).
double SevenDigits(float v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(v));
    return std::strtod(buffer, nullptr);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The shape of a finite number's text after its sign character.
void CheckShape(float v, const std::string &text)
{
    const double rounded = std::fabs(SevenDigits(v));
    const bool plain = rounded == 0.0 || (rounded >= 0.0001 && rounded < 10'000'000.0);
    const std::string body = text.substr(1);
    const std::size_t e = body.find('E');
    if (plain != (e == std::string::npos))
        Fail(plain ? "plain value shown with an exponent" : "exponent missing", v, text);

    const std::string mantissa = body.substr(0, e);
    if (mantissa.empty())
        Fail("no digits", v, text);
    const std::size_t point = mantissa.find('.');
    int digits = 0;
    int firstNonzero = -1;
    int lastNonzero = -1;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (i == point)
            continue;
        if (!IsDigit(mantissa[i]))
            Fail("stray character in the digits", v, text);
        if (mantissa[i] != '0') {
            if (firstNonzero < 0)
                firstNonzero = digits;
            lastNonzero = digits;
        }
        ++digits;
    }
    if (point != std::string::npos) {
        if (mantissa.find('.', point + 1) != std::string::npos)
            Fail("two points", v, text);
        if (point + 1 == mantissa.size())
            Fail("a point without a digit after it", v, text);
        if (mantissa.back() == '0')
            Fail("trailing zero after the point", v, text);
    }
    if (firstNonzero >= 0 && lastNonzero - firstNonzero + 1 > 7)
        Fail("more than seven significant digits", v, text);
    if (plain && rounded < 1.0 && rounded > 0.0 && mantissa.front() != '.')
        Fail("a zero before the point", v, text);
    if (plain && rounded == 0.0 && mantissa != "0")
        Fail("zero is not shown as 0", v, text);

    if (!plain) {
        if (mantissa.front() == '0')
            Fail("mantissa begins with 0", v, text);
        if (point != std::string::npos && point != 1)
            Fail("mantissa has more than one digit before the point", v, text);
        const std::string exponent = body.substr(e + 1);
        if (exponent.size() < 3 || (exponent[0] != '+' && exponent[0] != '-'))
            Fail("exponent without sign or with fewer than two digits", v, text);
        for (std::size_t i = 1; i < exponent.size(); ++i) {
            if (!IsDigit(exponent[i]))
                Fail("stray character in the exponent", v, text);
        }
    }
}

void CheckNumberText(float v)
{
    const std::string text = walk::NumberText(v);
    if (std::isnan(v)) {
        if (text != " NaN")
            Fail("NaN is not shown as \" NaN\"", v, text);
        return;
    }
    if (text.empty())
        Fail("empty text", v, text);
    if (v >= 0.0f && text.front() != ' ')
        Fail("no blank before a value >= 0", v, text);
    if (v < 0.0f && text.front() != '-')
        Fail("no \"-\" before a negative value", v, text);
    if (std::isinf(v)) {
        if (text.substr(1) != "Inf")
            Fail("an infinity is not shown as Inf", v, text);
        return;
    }
    CheckShape(v, text);
    const double readBack = walk::NumericPrefix(text);
    if (readBack != SevenDigits(v))
        Fail("the text does not read back as the seven-digit value", v, text);
}

// Times of a run: t = 0, 1, ... 300 steps. " 0.0", "0.1" ... "0.9", " 1.0" ... " 9.9",
// " 10.0" ... " 30.0".
void CheckTime(float t)
{
    const std::string text = walk::FormatTime(t);
    const std::size_t point = text.find('.');
    if (point == std::string::npos || text.find('.', point + 1) != std::string::npos)
        Fail("a time text without exactly one point", t, text);
    if (point + 2 != text.size() || !IsDigit(text.back()))
        Fail("a time text without exactly one decimal", t, text);
    const std::size_t length = t == 0.0f ? 4 : t < 10.0f ? 3 : t < 100.0f ? 4 : 5;
    if (text.size() != length)
        Fail("a time text of the wrong length", t, text);
    if ((length == 3) != (text.front() == '0'))
        Fail("a time below a minute without its 0, or another time with one", t, text);
    if (length != 3 && text.front() != ' ')
        Fail("no blank before a time of a whole minute or more", t, text);
    if (walk::NumericPrefix(text) != SevenDigits(t / 10.0f))
        Fail("the time text does not read back as the minutes", t, text);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The lesson's own values, once, before any fuzzing: -0 shows as " 0", and every time
    // of a run has its one decimal.
    if (walk::NumberText(-0.0f) != " 0")
        Fail("-0 is not shown as \" 0\"", -0.0f, walk::NumberText(-0.0f));
    for (int t = 0; t <= 300; ++t)
        CheckTime(static_cast<float>(t));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (std::size_t offset = 0; offset < size; offset += 4) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, data + offset, size - offset < 4 ? size - offset : 4);
        float v = 0.0f;
        std::memcpy(&v, &bits, sizeof v);

        CheckNumberText(v);
        if (walk::FormatTime(v).empty())
            Fail("empty time text", v, walk::FormatTime(v));
        CheckTime(static_cast<float>(bits % 301));
    }
    return 0;
}
