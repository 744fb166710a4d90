#include "walk/decimal.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// The places where a conversion by hand goes wrong: a rounding that carries into a new digit,
// values exactly halfway, the ends of the double range and the subnormals below it.
TEST(WalkDecimal, SignificantDigits)
{
    struct Case {
        double v;
        int count;
        const char *digits;
        int exponent; // 0.digits x 10^exponent
    };
    const std::vector<Case> cases = {
        {0.0, 7, "0", 0},
        {1.0, 7, "1", 1},
        {0.5, 7, "5", 0},
        {1600.0, 7, "16", 4},
        {0.1, 7, "1", 0},       // 0.1000000000000000055...
        {9.9999996, 7, "1", 2}, // rounds up into a new digit: 10
        {9.99999949, 7, "9999999", 1},
        {1234567.5, 7, "1234568", 7}, // halfway: to the even 8
        {1234568.5, 7, "1234568", 7}, // halfway: to the even 8
        {2.5, 1, "2", 1},
        {3.5, 1, "4", 1},
        {static_cast<double>(9.9f), 7, "99", 1}, // 9.89999961853...
        {std::numeric_limits<double>::max(), 7, "1797693", 309},
        {std::numeric_limits<double>::denorm_min(), 7, "4940656", -323},
        {std::numeric_limits<double>::min(), 17, "22250738585072014", -307},
        {static_cast<double>(std::numeric_limits<float>::denorm_min()), 7, "1401298", -44},
    };
    for (const Case &c : cases) {
        const walk::DecimalDigits d = walk::RoundToSignificantDigits(c.v, c.count);
        EXPECT_EQ(d.digits, c.digits) << c.v;
        EXPECT_EQ(d.exponent, c.exponent) << c.v;
    }
}

TEST(WalkDecimal, NearestDouble)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string digits;
        int exponent;
        double v;
    };
    const std::vector<Case> cases = {
        {"", 0, 0.0},
        {"0000", 5, 0.0},
        {"1", 1, 1.0},
        {"0001", 4, 1.0}, // leading zeros shift the point
        {"125", 2, 12.5},
        {"1", 0, 0.1},
        {"24", -323, 0.0}, // 2.4e-324 is below half the smallest double...
        {"25", -323, std::numeric_limits<double>::denorm_min()}, // ...2.5e-324 above it
        {"17976931348623157", 309, std::numeric_limits<double>::max()},
        {"17976931348623159", 309, inf},
        {"1", 311, inf},
        {"1", -400, 0.0},
        // 2^53 + 1 is halfway between 2^53 and 2^53 + 2: to the even one; 2^53 + 3 likewise up.
        {"9007199254740993", 16, 9007199254740992.0},
        {"9007199254740995", 16, 9007199254740996.0},
        {"90071992547409930000000000000000000001", 16, 9007199254740994.0},
        // The largest subnormal and the smallest normal, written in full.
        {"22250738585072009", -307, 2.2250738585072009e-308},
        {"22250738585072014", -307, std::numeric_limits<double>::min()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walk::NearestDouble(c.digits, c.exponent), c.v) << "0." << c.digits << "e" << c.exponent;
}

// Every float's seven digits read back as the float itself (seven digits are not always enough
// for that; nine are), and the exact digits of a double read back as that double.
TEST(WalkDecimal, DigitsReadBack)
{
    for (float f : {0.1f, 9.9f, 1.0e-45f, 3.4028235e38f, 1.17549435e-38f, 123456.789f, 0.3f}) {
        const double v = static_cast<double>(f);
        const walk::DecimalDigits nine = walk::RoundToSignificantDigits(v, 9);
        EXPECT_EQ(static_cast<float>(walk::NearestDouble(nine.digits, nine.exponent)), f) << f;
        const walk::DecimalDigits all = walk::RoundToSignificantDigits(v, 800);
        EXPECT_EQ(walk::NearestDouble(all.digits, all.exponent), v) << f;
    }
}

} // namespace
