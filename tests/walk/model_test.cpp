#include "walk/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using walk::Pair;
using walk::Walker;

const char* WalkerName(Walker walker)
{
    switch (walker) {
    case Walker::A:
        return "A";
    case Walker::B:
        return "B";
    case Walker::C:
        return "C";
    }
    return "?";
}

std::string Repeat(char c, std::size_t count)
{
    return std::string(count, c);
}

// The value of v rounded to seven significant digits, as the C library's own decimal
// conversions give it (the tests run in the "C" locale).
double SevenDigits(float v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(v));
    return std::strtod(buffer, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Markers on the road and points on the graph
// ---------------------------------------------------------------------------------------------

struct PositionCase {
    Walker walker;
    float t;
    float top;  // marker Top on the road
    float y;    // graph point y
};

TEST(WalkPositions, TellingValuesAreTheExactSingles)
{
    const std::vector<PositionCase> cases = {
        {Walker::A, 0.0f, 368.0f, 375.0f},
        {Walker::B, 0.0f, 368.0f, 375.0f},
        {Walker::C, 0.0f, 368.0f, 375.0f},
        {Walker::A, 1.0f, 364.720001f, 371.720001f},
        {Walker::B, 1.0f, 366.906677f, 373.906677f},
        {Walker::C, 1.0f, 370.459991f, 377.459991f},
        {Walker::A, 10.0f, 335.200012f, 342.200012f},
        {Walker::B, 10.0f, 357.066681f, 364.066681f},
        {Walker::C, 10.0f, 392.600006f, 399.600006f},
        {Walker::A, 50.0f, 204.0f, 211.0f},
        {Walker::B, 50.0f, 313.333344f, 320.333344f},
        {Walker::C, 50.0f, 491.0f, 498.0f},
        {Walker::A, 100.0f, 40.0f, 47.0f},
        {Walker::B, 100.0f, 258.666656f, 265.666656f},
        {Walker::C, 100.0f, 614.0f, 621.0f},
        {Walker::B, 150.0f, 204.0f, 211.0f},
        {Walker::B, 300.0f, 40.0f, 47.0f},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(std::string("walker ") + WalkerName(c.walker) + ", t = " + std::to_string(c.t));
        EXPECT_EQ(walk::MarkerTop(c.walker, c.t), c.top);
        EXPECT_EQ(walk::GraphY(c.walker, c.t), c.y);
    }
}

// The complete graphs draw to these end points, so the last step of a run has to land on them.
TEST(WalkPositions, EndPointsMatchTheCompleteGraphs)
{
    struct End {
        Walker walker;
        float lastTenth;
        float top, x, y;
    };
    const std::vector<End> ends = {
        {Walker::A, 100.0f, 40.0f, 180.0f, 47.0f},
        {Walker::B, 300.0f, 40.0f, 380.0f, 47.0f},
        {Walker::C, 100.0f, 614.0f, 180.0f, 621.0f},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(WalkerName(e.walker));
        EXPECT_EQ(walk::MarkerTop(e.walker, e.lastTenth), e.top);
        EXPECT_EQ(walk::GraphX(e.lastTenth), e.x);
        EXPECT_EQ(walk::GraphY(e.walker, e.lastTenth), e.y);
    }
    EXPECT_EQ(walk::GraphX(0.0f), 80.0f);
}

// Every whole step gives the single nearest to the exact position. The exact position is
// N / steps with an integer N; f * steps is exact in double for a single f and these step counts,
// so the distances below are exact.
TEST(WalkPositions, EveryStepIsTheNearestSingle)
{
    struct Course {
        Walker walker;
        int pixels, steps, sign;  // sign -1: up toward the park
    };
    const std::vector<Course> courses = {
        {Walker::A, 328, 100, -1}, {Walker::B, 328, 300, -1}, {Walker::C, 246, 100, +1}};
    for (const Course& c : courses) {
        for (int base : {368, 375}) {
            for (int t = 0; t <= c.steps; ++t) {
                const float tf = static_cast<float>(t);
                const float f = base == 368 ? walk::MarkerTop(c.walker, tf) : walk::GraphY(c.walker, tf);
                const double exactTimesSteps = static_cast<double>(base * c.steps + c.sign * c.pixels * t);
                const auto distance = [&](float g) {
                    return std::fabs(static_cast<double>(g) * c.steps - exactTimesSteps);
                };
                SCOPED_TRACE(std::string("walker ") + WalkerName(c.walker) + ", base " + std::to_string(base)
                             + ", t = " + std::to_string(t));
                EXPECT_LE(distance(f), distance(std::nextafter(f, 0.0f)));
                EXPECT_LE(distance(f), distance(std::nextafter(f, 1000.0f)));
            }
        }
    }
}

TEST(WalkPositions, GraphXMovesOnePixelPerStep)
{
    for (int t = 0; t <= 300; ++t)
        EXPECT_EQ(walk::GraphX(static_cast<float>(t)), static_cast<float>(80 + t)) << t;
    EXPECT_EQ(walk::GraphX(0.5f), 80.5f);
}

// ---------------------------------------------------------------------------------------------
// Gaps
// ---------------------------------------------------------------------------------------------

TEST(WalkGaps, TellingValues)
{
    struct Case {
        Pair pair;
        float t;
        float metres;
    };
    const std::vector<Case> cases = {
        {Pair::AB, 0.0f, 0.0f},       {Pair::BC, 0.0f, 0.0f},
        {Pair::AB, 1.0f, 16.0f},      {Pair::BC, 1.0f, 26.0f},
        {Pair::AB, 100.0f, 1600.0f},  {Pair::BC, 100.0f, 2600.0f},  // both formulas agree here
        {Pair::AB, 101.0f, 1592.0f},  {Pair::BC, 101.0f, 2608.0f},  // walker B alone moves
        {Pair::AB, 150.0f, 1200.0f},  {Pair::BC, 150.0f, 3000.0f},
        {Pair::AB, 299.0f, 8.0f},     {Pair::BC, 299.0f, 4192.0f},
        {Pair::AB, 300.0f, 0.0f},     {Pair::BC, 300.0f, 4200.0f},
        // Between steps the integer part is taken, rounding down, never to nearest.
        {Pair::AB, 0.3f, 4.0f},       {Pair::BC, 0.3f, 7.0f},
        {Pair::AB, 100.3f, 1597.0f},  {Pair::BC, 100.3f, 2602.0f},
        {Pair::AB, 300.3f, -3.0f},    {Pair::AB, -0.3f, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pair == Pair::AB ? "AB" : "BC") + ", t = " + std::to_string(c.t));
        EXPECT_EQ(walk::GapValue(c.pair, c.t), c.metres);
    }
}

TEST(WalkGaps, WholeMetresAtEveryStep)
{
    for (int t = 0; t <= 300; ++t) {
        const float tf = static_cast<float>(t);
        const int ab = t <= 100 ? 16 * t : 1600 - 8 * (t - 100);
        const int bc = t <= 100 ? 26 * t : 2600 + 8 * (t - 100);
        EXPECT_EQ(walk::GapValue(Pair::AB, tf), static_cast<float>(ab)) << t;
        EXPECT_EQ(walk::GapValue(Pair::BC, tf), static_cast<float>(bc)) << t;
    }
}

// ---------------------------------------------------------------------------------------------
// Number texts
// ---------------------------------------------------------------------------------------------

TEST(WalkNumberText, LessonValues)
{
    struct Case {
        float v;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0.0f, " 0"},          {0.5f, " .5"},         {1.5f, " 1.5"},     {9.9f, " 9.9"},
        {10.0f, " 10"},        {16.0f, " 16"},        {1600.0f, " 1600"}, {-600.0f, "-600"},
        {4200.0f, " 4200"},    {0.1f, " .1"},         {30.0f, " 30"},     {10.5f, " 10.5"},
        {-0.5f, "-.5"},        {-1.5f, "-1.5"},       {-0.0f, " 0"},      {2.0f / 3.0f, " .6666667"},
        {123.456f, " 123.456"}, {1234567.0f, " 1234567"}, {9999999.0f, " 9999999"},
        {0.0001f, " .0001"},   {0.00012345f, " .00012345"},
        // Exactly halfway at the seventh digit: to the even one.
        {1234567.5f, " 1234568"}, {1234568.5f, " 1234568"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk::NumberText(c.v), c.text) << "v = " << c.v;
}

// Beyond the lesson's numbers the text switches to a mantissa with an exponent.
TEST(WalkNumberText, ExponentFormOutsideThePlainRange)
{
    struct Case {
        float v;
        const char* text;
    };
    const std::vector<Case> cases = {
        {10000000.0f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {-12345678.0f, "-1.234568E+07"},
        {std::nextafter(0.0001f, 0.0f), " 9.999999E-05"},  // 9.99999902e-05
        {0.000015f, " 1.5E-05"},
        {-0.00001f, "-1E-05"},
        {1e20f, " 1E+20"},
        {std::numeric_limits<float>::max(), " 3.402823E+38"},
        {std::numeric_limits<float>::lowest(), "-3.402823E+38"},
        {std::numeric_limits<float>::min(), " 1.175494E-38"},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
        {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk::NumberText(c.v), c.text) << "v = " << c.v;
}

TEST(WalkNumberText, InfinityAndNaN)
{
    EXPECT_EQ(walk::NumberText(std::numeric_limits<float>::infinity()), " Inf");
    EXPECT_EQ(walk::NumberText(-std::numeric_limits<float>::infinity()), "-Inf");
    EXPECT_EQ(walk::NumberText(std::numeric_limits<float>::quiet_NaN()), " NaN");
    EXPECT_EQ(walk::FormatTime(std::numeric_limits<float>::infinity()), " Inf.0");
}

void ExpectReadsBack(float v)
{
    const std::string text = walk::NumberText(v);
    ASSERT_TRUE(text[0] == ' ' || text[0] == '-') << text;
    EXPECT_EQ(text[0] == '-', v < 0.0f) << text;
    EXPECT_EQ(walk::NumericPrefix(text), SevenDigits(v)) << "v = " << v << ", text \"" << text << '"';
}

TEST(WalkNumberText, LessonTextsReadBackWithoutExponent)
{
    std::vector<float> values;
    for (int t = 0; t <= 300; ++t) {
        const float tf = static_cast<float>(t);
        values.push_back(tf / 10.0f);
        values.push_back(walk::GapValue(Pair::AB, tf));
        values.push_back(walk::GapValue(Pair::BC, tf));
        values.push_back(walk::GapValue(Pair::AB, tf) - walk::GapValue(Pair::BC, tf));
    }
    for (float v : values) {
        ExpectReadsBack(v);
        EXPECT_EQ(walk::NumberText(v).find('E'), std::string::npos) << v;
    }
}

TEST(WalkNumberText, EdgeFloatsReadBack)
{
    std::vector<float> values = {
        0.0f,
        -0.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        std::nextafter(std::numeric_limits<float>::min(), 0.0f),  // largest subnormal
        3.0f * std::numeric_limits<float>::denorm_min(),
    };
    // The floats around every power of ten, where the rounding carries into a new digit and the
    // text may change between plain and exponent form.
    for (int k = -45; k <= 38; ++k) {
        const float p = std::strtof(("1e" + std::to_string(k)).c_str(), nullptr);
        float below = p;
        float above = p;
        for (int i = 0; i < 4; ++i) {
            values.push_back(below);
            values.push_back(above);
            values.push_back(-above);
            below = std::nextafter(below, 0.0f);
            above = std::nextafter(above, std::numeric_limits<float>::infinity());
        }
    }
    for (float v : values)
        ExpectReadsBack(v);
}

TEST(WalkNumberText, RandomFloatsReadBack)
{
    std::mt19937 bits(20240611u);
    int checked = 0;
    while (checked < 200000) {
        const std::uint32_t pattern = bits();
        float v = 0.0f;
        std::memcpy(&v, &pattern, sizeof v);
        if (!std::isfinite(v))
            continue;
        ExpectReadsBack(v);
        if (testing::Test::HasFailure())
            return;
        ++checked;
    }
}

// ---------------------------------------------------------------------------------------------
// Time texts
// ---------------------------------------------------------------------------------------------

TEST(WalkFormatTime, TellingValues)
{
    struct Case {
        float t;
        const char* number;  // NumberText(t / 10)
        const char* time;
    };
    const std::vector<Case> cases = {
        {0.0f, " 0", " 0.0"},      {1.0f, " .1", "0.1"},        {5.0f, " .5", "0.5"},
        {9.0f, " .9", "0.9"},      {10.0f, " 1", " 1.0"},       {15.0f, " 1.5", " 1.5"},
        {99.0f, " 9.9", " 9.9"},   {100.0f, " 10", " 10.0"},    {105.0f, " 10.5", " 10.5"},
        {300.0f, " 30", " 30.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walk::NumberText(c.t / 10.0f), c.number) << "t = " << c.t;
        EXPECT_EQ(walk::FormatTime(c.t), c.time) << "t = " << c.t;
    }
}

// One decimal always: "0.d" below a minute, a blank and the minutes otherwise.
TEST(WalkFormatTime, EveryStepOfARun)
{
    for (int t = 0; t <= 300; ++t) {
        std::string expected = t < 10 ? "0." : " ";
        if (t == 0)
            expected = " 0.";
        else if (t >= 10)
            expected.append(std::to_string(t / 10)).append(".");
        expected.append(std::to_string(t % 10));
        EXPECT_EQ(walk::FormatTime(static_cast<float>(t)), expected) << t;
    }
}

// The steps work on the text only, so times the runs never show give odd but fixed texts.
TEST(WalkFormatTime, TimesOffTheSteps)
{
    EXPECT_EQ(walk::FormatTime(0.5f), "005.0");  // " .05": "0" and its last two characters
    EXPECT_EQ(walk::FormatTime(-5.0f), "0.5");   // "-.5" has its point second, too
    EXPECT_EQ(walk::FormatTime(-10.0f), "-1.0");
    EXPECT_EQ(walk::FormatTime(1e9f), " 1E+08.0");
}

// ---------------------------------------------------------------------------------------------
// Reading numbers
// ---------------------------------------------------------------------------------------------

struct PrefixCase {
    std::string text;
    double value;
};

void ExpectPrefixes(const std::vector<PrefixCase>& cases)
{
    for (const PrefixCase& c : cases) {
        const std::string shown = c.text.size() > 60 ? c.text.substr(0, 60) + "..." : c.text;
        EXPECT_EQ(walk::NumericPrefix(c.text), c.value) << '"' << shown << "\" (" << c.text.size() << " bytes)";
    }
}

TEST(WalkNumericPrefix, PlainTexts)
{
    ExpectPrefixes({
        {"20", 20.0},
        {" 1.5", 1.5},
        {" 0.0", 0.0},
        {"0.5", 0.5},
        {" 10.0", 10.0},
        {"-600", -600.0},
        {"+7", 7.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"007.25", 7.25},
        {"12.5ms", 12.5},
        {"2.5E-1", 0.25},
        {"5e+2", 500.0},
        {"5E2", 500.0},
        {"5.E2", 500.0},
        {" 1.234568E+07", 12345680.0},
        {"0.1", 0.1},
    });
}

TEST(WalkNumericPrefix, TextsWithoutANumber)
{
    ExpectPrefixes({
        {"", 0.0},
        {"abc", 0.0},
        {"-", 0.0},
        {"+", 0.0},
        {".", 0.0},
        {"+.", 0.0},
        {"-.", 0.0},
        {"E5", 0.0},
        {"e5", 0.0},
        {".E5", 0.0},
        {"   ", 0.0},
        {"--5", 0.0},
        {"+-5", 0.0},
        {"- 5", 0.0},  // a blank after the sign ends the reading
        {"nan", 0.0},
        {"inf", 0.0},
        {"Infinity", 0.0},
        {"\xE3\x80\x80", 0.0},
    });
}

TEST(WalkNumericPrefix, WhereTheNumberStops)
{
    ExpectPrefixes({
        {"1 2", 1.0},
        {"1\t2", 1.0},
        {"5E", 5.0},
        {"5E+", 5.0},
        {"5e-", 5.0},
        {"5E x", 5.0},
        {"5E 2", 5.0},
        {"1D2", 1.0},   // only E marks an exponent
        {"0x1A", 0.0},  // no radix prefixes
        {"1,5", 1.0},   // the point is the only decimal separator
        {"1..5", 1.0},
        {"1.2.3", 1.2},
        {"2e3e4", 2000.0},
        {"1_000", 1.0},
        {std::string("5\0" "7", 3), 5.0},
        {std::string("\0" "7", 2), 0.0},
    });
}

TEST(WalkNumericPrefix, BlanksInFront)
{
    ExpectPrefixes({
        {"   42", 42.0},
        {"\t-7", -7.0},
        {"\xE3\x80\x80" "8", 8.0},  // ideographic space
        {" \t\xE3\x80\x80 -2.5", -2.5},
        {"\n5", 0.0},  // only space, tab and the ideographic space are blanks
    });
}

TEST(WalkNumericPrefix, FullWidthFormsReadAsAscii)
{
    ExpectPrefixes({
        {"２０", 20.0},
        {"１２．５", 12.5},
        {"０１２３４５６７８９", 123456789.0},
        {"－３", -3.0},
        {"＋４", 4.0},
        {"１Ｅ３", 1000.0},
        {"１ｅ－２", 0.01},
        {"５ｅ＋２", 500.0},
        {"５Ｅ", 5.0},
        {"1２.５", 12.5},
        {"\xE3\x80\x80" "２０ミリ秒", 20.0},
        {"２ ０", 2.0},
        {"ー５", 0.0},  // the katakana long-vowel mark is no minus
    });
}

TEST(WalkNumericPrefix, InvalidUtf8)
{
    ExpectPrefixes({
        {"\xff" "5", 0.0},
        {"5\xff", 5.0},
        {"\x80" "5", 0.0},
        {"\xC0\xB5", 0.0},            // overlong '5'
        {"\xEF\xBC", 0.0},            // full-width prefix cut short
        {"5\xEF\xBC", 5.0},
        {"5\xEF", 5.0},
        {"\xEF\xBC\x91\xEF\xBC", 1.0},
        {"\xE3\x80" "5", 0.0},        // ideographic space cut short
        {"1\xEF\xBC\x9A", 1.0},       // U+FF1A, just past the full-width digits
        {"\xEF\xBC\x8F" "5", 0.0},    // U+FF0F, just past the full-width full stop
        {"\xED\xA0\x80" "5", 0.0},    // an encoded surrogate
    });
}

TEST(WalkNumericPrefix, HugeAndTinyExponents)
{
    const double inf = std::numeric_limits<double>::infinity();
    ExpectPrefixes({
        {"1e999999999999", inf},
        {"-1e999999999999", -inf},
        {"1e-999999999999", 0.0},
        {"0e999999999999", 0.0},
        {"1e309", inf},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1.7976931348623159e308", inf},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
        {"2.4703282292062327e-324", 0.0},
        {"1e-400", 0.0},
        {"5e-321", 5e-321},
        {"1e" + Repeat('9', 5000), inf},
        {"1e-" + Repeat('9', 5000), 0.0},
        {"1e+" + Repeat('0', 5000) + "5", 100000.0},
        {"1e" + Repeat('9', 5000) + "x", inf},
    });
    EXPECT_TRUE(std::signbit(walk::NumericPrefix("-1e-999999999999")));
}

TEST(WalkNumericPrefix, VeryLongDigitStrings)
{
    const double inf = std::numeric_limits<double>::infinity();
    ExpectPrefixes({
        {"1" + Repeat('0', 5000), inf},
        {"1" + Repeat('0', 5000) + "e-5000", 1.0},
        {"0." + Repeat('0', 5000) + "1", 0.0},
        {"0." + Repeat('0', 5000) + "1e5010", 1e9},
        {Repeat('0', 3000) + "12.5", 12.5},
        {"." + Repeat('0', 300) + "1", 1e-301},
        {Repeat('1', 3000) + "e-2999", 10.0 / 9.0},
        {"0." + Repeat('3', 5000), 1.0 / 3.0},
        {"-" + Repeat('9', 400) + ".5", -inf},
        // 2^53 + 1 lies halfway between two doubles: exactly there it goes to the even one, and
        // a nonzero digit thousands of places later tips it up.
        {"9007199254740993." + Repeat('0', 3000), 9007199254740992.0},
        {"9007199254740993." + Repeat('0', 3000) + "1", 9007199254740994.0},
        {"9007199254740993" + Repeat('0', 900) + "1e-901", 9007199254740994.0},
    });
}

// ---------------------------------------------------------------------------------------------
// Manual stops
// ---------------------------------------------------------------------------------------------

TEST(WalkIsStopMinute, Texts)
{
    struct Case {
        std::string text;
        double lastMinute;
        bool stops;
    };
    const std::vector<Case> cases = {
        {" 0.0", 10, true},   {" 9.0", 10, true},   {" 10.0", 30, true},  {"0.0", 30, true},
        {" 10.0", 10, false}, {" 30.0", 30, false}, {"0.5", 10, false},   {" 1.5", 30, false},
        {"", 10, true},       // reads as minute 0
        {"abc", 0, false},    // minute 0, and 0 is the last minute
        {"1e300", 30, true},  // a whole number, however large
        {"1e999", 30, false}, // infinite: no minute at all
        {"-1e999", 30, false},
        {"5.000001", 10, false},
        {"5.000000000000000000000000001", 10, true},  // that is the double 5 already
        {"２", 10, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk::IsStopMinute(c.text, c.lastMinute), c.stops) << '"' << c.text << "\", " << c.lastMinute;
}

TEST(WalkIsStopMinute, StopsAtTheWholeMinutesOfARun)
{
    for (double last : {10.0, 30.0}) {
        for (int t = 0; t <= 300; ++t) {
            const bool whole = t % 10 == 0;
            const bool expected = whole && t / 10 != static_cast<int>(last);
            EXPECT_EQ(walk::IsStopMinute(walk::FormatTime(static_cast<float>(t)), last), expected)
                << "t = " << t << ", last minute " << last;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Display speed
// ---------------------------------------------------------------------------------------------

TEST(WalkDisplaySpeed, Texts)
{
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    struct Case {
        std::string text;
        int ms;
    };
    const std::vector<Case> cases = {
        {"20", 20},
        {"0", 0},
        {"5", 5},
        {"50", 50},
        {"12.5", 12},
        {"13.5", 14},
        {"0.5", 0},
        {"1.5", 2},
        {"2.5", 2},
        {"-2.5", -2},
        {"-3.5", -4},
        {"-0.5", 0},
        {"0.5000000001", 1},
        {"12.4999999", 12},
        {"", 0},
        {"abc", 0},
        {"-5", -5},
        {"１３．５", 14},
        {"２０", 20},
        {"20ms", 20},
        {"1e100", most},
        {"-1e100", least},
        {"1e999", most},
        {"-1e999", least},
        {"2147483647", most},
        {"2147483646.5", 2147483646},
        {"2147483647.4", most},
        {"2147483647.5", most},
        {"2147483648", most},
        {"-2147483648", least},
        {"-2147483647.5", least},
        {"-2147483648.5", least},
        {"-2147483646.5", -2147483646},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk::DisplaySpeed(c.text), c.ms) << '"' << c.text << '"';
}

} // namespace
