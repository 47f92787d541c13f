/*
 * Tests extended::greater and extended::multiply against the extended half_pi and two_over_pi
 * constants. Fixed cases cover doubles on either side of the double nearest pi/2, signed zero,
 * infinities and NaN. On x86-64 with a 64-bit long double mantissa, a million random arguments per
 * test must match the x87 long double product and comparisons exactly.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/extended.hpp"

namespace {

constexpr double half_pi = 0x1.921fb54442d18p0; // the double nearest pi/2, below it

TEST(Extended, ComparisonsAroundHalfPi)
{
    struct case_ {
        double x;
        bool greater;
    };
    // The cases expect the extended half_pi to lie between half_pi and this next double: half_pi
    // is not greater than it, and above is.
    const double above = std::nextafter(half_pi, 2.0);
    const std::vector<case_> cases = {
        {half_pi, false},
        {above, true},
        {-half_pi, false},
        {2.0, true},
        {0.0, false},
        {-above, false},
        {std::numeric_limits<double>::infinity(), true},
        {std::numeric_limits<double>::quiet_NaN(), false},
        {0x0.0000000000001p-1022, false},
    };
    // Negative values, zero, the smallest subnormal and NaN all give false, just as an ordered
    // comparison with NaN would.
    for (const case_& c : cases)
        EXPECT_EQ(extended::greater(c.x, extended::half_pi), c.greater) << std::hexfloat << c.x;
}

TEST(Extended, ProductKeepsSignZeroAndSpecialValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The bits are compared because -0.0 == 0.0 would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(extended::multiply(-0.0, extended::two_over_pi)),
              std::bit_cast<std::uint64_t>(-0.0));
    // Infinities keep their sign through the product, and NaN stays NaN.
    EXPECT_EQ(extended::multiply(inf, extended::two_over_pi), inf);
    EXPECT_EQ(extended::multiply(-inf, extended::two_over_pi), -inf);
    EXPECT_TRUE(std::isnan(
        extended::multiply(std::numeric_limits<double>::quiet_NaN(), extended::two_over_pi)));
    // 1 * 2/pi is the 64-bit constant rounded to double; half_pi * 2/pi
    // rounds to 1.
    EXPECT_EQ(extended::multiply(1.0, extended::two_over_pi), 0x1.45f306dc9c883p-1);
    EXPECT_EQ(extended::multiply(half_pi, extended::two_over_pi), 1.0);
    EXPECT_EQ(extended::multiply(-half_pi, extended::two_over_pi), -1.0);
}

#if defined(__x86_64__) && __LDBL_MANT_DIG__ == 64

// The integer steps give what the 80-bit x87 arithmetic gives.
constexpr long double two_over_pi_ld = 0.6366197723675813431L;
constexpr long double half_pi_ld = 1.5707963267948966193L;

TEST(Extended, ProductEqualsTheLongDoubleProduct)
{
    std::mt19937_64 gen(16);
    std::uniform_real_distribution<double> unit(-half_pi, half_pi);
    std::uniform_int_distribution<std::uint64_t> any_bits;
    for (int i = 0; i < 1000000; ++i) {
        double x;
        switch (i % 3) {
        case 0: x = unit(gen); break; // what arctangent passes
        // Scaling by up to 2^-1099 carries values from the unit range down through the subnormals
        // and to zero.
        case 1: x = std::ldexp(unit(gen), -static_cast<int>(gen() % 1100)); break; // to subnormal
        // Raw bits reach every double, including infinities and NaNs, hence the NaN branch below.
        default: x = std::bit_cast<double>(any_bits(gen));                         // any double
        }
        // The reference widens x without loss, multiplies by the 64-bit constant and rounds the
        // product back to double.
        const double expected = static_cast<double>(static_cast<long double>(x) * two_over_pi_ld);
        const double got = extended::multiply(x, extended::two_over_pi);
        // NaN payloads may differ, so only whether the result is a NaN is checked.
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(got)) << std::hexfloat << x;
            continue;
        }
        ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
            << std::hexfloat << x << " gives " << got << ", long double " << expected;
    }
}

TEST(Extended, ComparisonsEqualTheLongDoubleComparisons)
{
    std::mt19937_64 gen(17);
    std::uniform_int_distribution<std::uint64_t> any_bits;
    for (int i = 0; i < 1000000; ++i) {
        // Half near pi/2 (within 2^20 ulps), half any double.
        const double x = i % 2 == 0 ? std::bit_cast<double>(std::bit_cast<std::uint64_t>(half_pi) +
                                                            (gen() % (1u << 21)) - (1u << 20))
                                    : std::bit_cast<double>(any_bits(gen));
        // Widening to long double is exact, so lx > half_pi_ld is the reference comparison.
        // Near-pi/2 values are half_pi's bit pattern moved by -2^20 to 2^20 - 1 ulps.
        const long double lx = x;
        ASSERT_EQ(extended::greater(x, extended::half_pi), lx > half_pi_ld) << std::hexfloat << x;
        // lx < -half_pi_ld is the same as -lx > half_pi_ld, so the lower bound is checked with the
        // same constant.
        ASSERT_EQ(extended::greater(-x, extended::half_pi), lx < -half_pi_ld) << std::hexfloat << x;
    }
}

#endif

} // namespace
