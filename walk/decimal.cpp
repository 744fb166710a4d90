#include "walk/decimal.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace walk {

namespace {

// A non-negative number 0.d1d2d3... x 10^point held exactly, one decimal digit per element, with
// no zero first or last. Multiplying or dividing by a power of two never loses a digit: a binary
// fraction always has a finite decimal expansion.
class ExactDecimal {
public:
    explicit ExactDecimal(std::uint64_t value)
    {
        for (; value != 0; value /= 10)
            m_digits.insert(m_digits.begin(), static_cast<std::uint8_t>(value % 10));
        m_point = static_cast<int>(m_digits.size());
        trim();
    }

    ExactDecimal(std::string_view digits, int exponent) : m_point(exponent)
    {
        std::size_t i = 0;
        while (i < digits.size() && digits[i] == '0') {
            ++i;
            --m_point;
        }
        for (; i < digits.size(); ++i)
            m_digits.push_back(static_cast<std::uint8_t>(digits[i] - '0'));
        trim();
    }

    bool isZero() const { return m_digits.empty(); }
    int point() const { return m_point; }
    int firstDigit() const { return m_digits.empty() ? 0 : m_digits.front(); }

    // Times 2^bits.
    void shiftLeft(int bits)
    {
        for (; bits > kStep; bits -= kStep)
            shiftLeftBy(kStep);
        shiftLeftBy(bits);
    }

    // Divided by 2^bits.
    void shiftRight(int bits)
    {
        for (; bits > kStep; bits -= kStep)
            shiftRightBy(kStep);
        shiftRightBy(bits);
    }

    // The nearest whole number, halfway to even. Only called on values below 2^54.
    std::uint64_t roundedInteger() const
    {
        if (m_point < 0)
            return 0;
        std::uint64_t whole = 0;
        for (int i = 0; i < m_point; ++i)
            whole = whole * 10 + digitAt(i);
        const std::size_t next = static_cast<std::size_t>(m_point);
        if (next < m_digits.size()) {
            const int first = m_digits[next];
            const bool beyondHalf = first > 5 || (first == 5 && next + 1 < m_digits.size());
            const bool half = first == 5 && next + 1 == m_digits.size();
            if (beyondHalf || (half && whole % 2 == 1))
                ++whole;
        }
        return whole;
    }

    // Keeps `count` significant digits, rounding halfway to even.
    void roundTo(std::size_t count)
    {
        if (m_digits.size() <= count)
            return;
        const int first = m_digits[count];
        const bool beyondHalf = first > 5 || (first == 5 && count + 1 < m_digits.size());
        const bool half = first == 5 && count + 1 == m_digits.size();
        const bool up = beyondHalf || (half && m_digits[count - 1] % 2 == 1);
        m_digits.resize(count);
        if (up) {
            std::size_t i = count;
            while (i > 0 && m_digits[i - 1] == 9) {
                m_digits[i - 1] = 0;
                --i;
            }
            if (i == 0) {
                m_digits.insert(m_digits.begin(), 1);
                ++m_point;
            } else {
                ++m_digits[i - 1];
            }
        }
        trim();
    }

    std::string text() const
    {
        std::string s;
        for (std::uint8_t d : m_digits)
            s.push_back(static_cast<char>('0' + d));
        return s;
    }

private:
    // 9 * 2^60 plus a carry still fits 64 bits, and so does ten times a remainder below 2^60.
    static constexpr int kStep = 60;

    int digitAt(int i) const
    {
        return static_cast<std::size_t>(i) < m_digits.size() ? m_digits[static_cast<std::size_t>(i)] : 0;
    }

    void trim()
    {
        while (!m_digits.empty() && m_digits.back() == 0)
            m_digits.pop_back();
        if (m_digits.empty())
            m_point = 0;
    }

    void shiftLeftBy(int bits)
    {
        if (bits <= 0 || m_digits.empty())
            return;
        // From the last digit up; the carry left over becomes new leading digits.
        std::vector<std::uint8_t> reversed;
        reversed.reserve(m_digits.size() + 20);
        std::uint64_t carry = 0;
        for (std::size_t i = m_digits.size(); i-- > 0;) {
            const std::uint64_t n = (static_cast<std::uint64_t>(m_digits[i]) << bits) + carry;
            reversed.push_back(static_cast<std::uint8_t>(n % 10));
            carry = n / 10;
        }
        for (; carry != 0; carry /= 10)
            reversed.push_back(static_cast<std::uint8_t>(carry % 10));
        m_point += static_cast<int>(reversed.size() - m_digits.size());
        m_digits.assign(reversed.rbegin(), reversed.rend());
        trim();
    }

    void shiftRightBy(int bits)
    {
        if (bits <= 0 || m_digits.empty())
            return;
        // Long division by 2^bits from the first digit down; the remainder goes on as new
        // trailing digits until it is spent.
        const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
        std::size_t read = 0;
        std::uint64_t n = 0;
        while ((n >> bits) == 0) {
            n = n * 10 + static_cast<std::uint64_t>(digitAt(static_cast<int>(read)));
            ++read;
        }
        m_point -= static_cast<int>(read) - 1;
        std::vector<std::uint8_t> quotient;
        quotient.reserve(m_digits.size() + static_cast<std::size_t>(bits));
        for (; read < m_digits.size(); ++read) {
            quotient.push_back(static_cast<std::uint8_t>(n >> bits));
            n = (n & mask) * 10 + m_digits[read];
        }
        while (n != 0) {
            quotient.push_back(static_cast<std::uint8_t>(n >> bits));
            n = (n & mask) * 10;
        }
        m_digits = std::move(quotient);
        trim();
    }

    std::vector<std::uint8_t> m_digits;
    int m_point = 0;
};

// Shifts that bring a decimal of `point` digits before its point below 1 without going below
// 0.1 by more than one step: 2^bits < 10^point.
int ShiftFor(int point)
{
    constexpr int kBits[] = {1, 3, 6, 9, 13, 16, 19, 23, 26};
    return point < 9 ? kBits[point] : 27;
}

constexpr int kMantissaBits = 52; // stored bits of a double's mantissa
constexpr int kLowestExponent = -1022;
constexpr int kHighestExponent = 1023;

} // namespace

DecimalDigits RoundToSignificantDigits(double magnitude, int count)
{
    if (!(magnitude > 0.0) || !std::isfinite(magnitude))
        return {"0", 0};
    // magnitude = mantissa x 2^exponent, exactly.
    std::uint64_t bits = 0; // (the browser's C++ library has no std::bit_cast yet)
    static_assert(sizeof bits == sizeof magnitude);
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>((bits >> kMantissaBits) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << kMantissaBits) - 1);
    int exponent = kLowestExponent - kMantissaBits;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << kMantissaBits;
        exponent = biased - 1023 - kMantissaBits;
    }
    ExactDecimal value(mantissa);
    if (exponent > 0)
        value.shiftLeft(exponent);
    else
        value.shiftRight(-exponent);
    value.roundTo(static_cast<std::size_t>(count < 1 ? 1 : count));
    return {value.text(), value.point()};
}

double NearestDouble(std::string_view digits, int exponent)
{
    ExactDecimal value(digits, exponent);
    if (value.isZero())
        return 0.0;
    // 0.1 x 10^310 is beyond the largest double; 0.999... x 10^-330 below half the smallest.
    if (value.point() > 310)
        return std::numeric_limits<double>::infinity();
    if (value.point() < -330)
        return 0.0;

    // Bring the value into [0.5, 1), counting the powers of two taken out.
    int binary = 0;
    while (value.point() > 0) {
        const int n = ShiftFor(value.point());
        value.shiftRight(n);
        binary += n;
    }
    while (value.point() < 0 || (value.point() == 0 && value.firstDigit() < 5)) {
        const int n = ShiftFor(-value.point());
        value.shiftLeft(n);
        binary -= n;
    }
    // As a double's mantissa in [1, 2): value x 2 x 2^(binary - 1).
    --binary;
    if (binary < kLowestExponent) {
        // Subnormal: fewer bits of the mantissa are left.
        const int n = kLowestExponent - binary;
        value.shiftRight(n);
        binary += n;
    }
    if (binary > kHighestExponent)
        return std::numeric_limits<double>::infinity();
    value.shiftLeft(kMantissaBits + 1);
    std::uint64_t mantissa = value.roundedInteger();
    if (mantissa == std::uint64_t{1} << (kMantissaBits + 1)) {
        mantissa >>= 1;
        ++binary;
        if (binary > kHighestExponent)
            return std::numeric_limits<double>::infinity();
    }
    // mantissa has at most 53 bits, so it and the scaling by a power of two are exact.
    return std::ldexp(static_cast<double>(mantissa), binary - kMantissaBits);
}

} // namespace walk
