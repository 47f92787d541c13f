/*
 * Checks format_real and format_int against tables that give a value, a field width, the decimals
 * for reals and the exact text expected. Each row runs under a SCOPED_TRACE of that text, so a
 * failure names its case. Widths pad on the left and never cut. A negative width or decimal count
 * acts as zero, and NAN and INF are right-aligned like numbers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "textfiles/numformat.hpp"

namespace {

// One row of the real table: the value, the width, the decimals and the text format_real must give
// for them.
struct realcase {
    double x;
    int w;
    int d;
    const char* text;
};

constexpr double inf = std::numeric_limits<double>::infinity();

// Rounding works from the exact binary value. 1000000000000000.5 is held exactly, so it rounds up
// to ...001, while 2.675 is held just below and gives 2.67. Past 18 significant digits the text is
// zeros: 2^64 keeps 184467440737095516 and writes 00 after it.
constexpr realcase realcases[] = {
    {0.125, 8, 2, "    0.13"}, // an exact half rounds away from zero
    {-0.125, 8, 2, "   -0.13"},
    {-0.00004, 8, 2, "   -0.00"}, // rounds to zero, keeps its sign
    {-0.0, 0, 2, "-0.00"},
    {0.0, 8, 4, "  0.0000"},
    {0.5, 8, 4, "  0.5000"},
    {-1.25, 8, 2, "   -1.25"},
    {12345.6789, 8, 4, "12345.6789"}, // never cut
    {1e20, 0, 2, "100000000000000000000.00"},
    {2.5, 0, 0, "3"}, // no point at 0 decimals
    {-2.5, 3, 0, " -3"},
    {0.5, 0, 0, "1"},
    {0.49, 0, 0, "0"},
    {1000000000000000.5, 0, 0, "1000000000000001"},
    {9.999, 6, 2, " 10.00"}, // carry into a new digit
    {0.96, 0, 0, "1"},
    {2.675, 0, 2, "2.67"}, // 2.67499999999999982..., not the short form 2.675
    {1.005, 0, 2, "1.00"},
    {1152921504606846976.0, 0, 0, "1152921504606846980"}, // 2^60: 18 digits kept
    {18446744073709551616.0, 0, 1, "18446744073709551600.0"},
    {0.5, 0, 25, "0.500000000000000000"}, // at most 18 decimals
    {1.234e-19, 0, 18, "0.000000000000000000"},
    {6.0e-19, 0, 18, "0.000000000000000001"},
    {4.9e-324, 8, 2, "    0.00"},
    {7.0, 0, -3, "7"},
    {std::numeric_limits<double>::quiet_NaN(), 5, 2, "  NAN"},
    {inf, 0, 2, "INF"},
    {-inf, 6, 2, "  -INF"},
};

} // namespace

TEST(NumFormat, RealsFollowTheFixedPointRules)
{
    for (const auto& c : realcases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(format_real(c.x, c.w, c.d), c.text);
    }
}

TEST(NumFormat, LargestRealIsWrittenInFull)
{
    // DBL_MAX has 309 integer digits: its first 18 significant digits, then 291 zeros, and the
    // width of 8 does not cut it.
    const std::string text = format_real(std::numeric_limits<double>::max(), 8, 2);
    EXPECT_EQ(text, "179769313486231571" + std::string(291, '0') + ".00");
}

TEST(NumFormat, IntegersArePaddedNeverCut)
{
    struct intcase {
        long long n;
        int w;
        const char* text;
    };
    constexpr intcase cases[] = {
        {0, 0, "0"},
        {-5, 3, " -5"},
        {12345, 3, "12345"},
        {32767, 8, "   32767"},
        {-2147483648LL, 0, "-2147483648"},
        {7, -4, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(format_int(c.n, c.w), c.text);
    }
}
