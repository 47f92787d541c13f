/*
 * Checks the transfer functions and their derivatives down to the bit, and the mapping from a
 * signal number to each function. A value_case table pairs a call with the exact double it must
 * return, and same_bits compares raw 64-bit patterns, so a signed zero or a last-place rounding
 * difference counts as a failure. The signalfunction tests ask for both the transfer function
 * (false) and its partner (true) for each named signal constant, and compare their values at 0.5
 * within 1e-15. Numbers 9 and above must give null pointers.
 */
#include "core/transfer.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

namespace {

// Compares to the bit, so that 0.0 and -0.0 or a last-place difference show.
::testing::AssertionResult same_bits(double actual, double expected)
{
    // bit_cast reads the double's IEEE bits as an integer; == on doubles would call 0.0 and -0.0
    // equal and would call a NaN unequal to itself.
    if (std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected))
        return ::testing::AssertionSuccess();
    // Hexfloat prints every mantissa bit, so two values that differ only in the last place print
    // differently.
    return ::testing::AssertionFailure() << std::hexfloat << actual << " != " << expected;
}

struct value_case {
    const char* call;
    transfer_function f;
    double x;
    double expected;
};

// The double nearest pi/2 lies below the extended pi/2; the next double lies above.
const double halfpi_below = 1.5707963267948966;
// The pair tests the boundary of halfsine and dhalfsine: just inside pi/2 the rows expect cos, and
// just outside they expect exactly 0.
const double halfpi_above = std::nextafter(halfpi_below, 2.0);

const value_case value_cases[] = {
    {"linear(-3.5)", transfer::linear, -3.5, -3.5},
    {"one(-7.25)", transfer::one, -7.25, 1.0},
    {"one(1e300)", transfer::one, 1e300, 1.0},
    {"zero(42)", transfer::zero, 42.0, 0.0},
    {"arctangent(1)", transfer::arctangent, 1.0, 0.5},
    // The extended product rounded once; a double product gives ...596.
    {"arctangent(0.02)", transfer::arctangent, 0.02, 0.012730698201945594},
    {"darctangent(1)", transfer::darctangent, 1.0, 0.5},
    {"tanh(0)", transfer::tanh, 0.0, 0.0},
    // (e - f) / (e + f) with f = 1/e; the C library's tanh gives ...031.
    {"tanh(-2.5)", transfer::tanh, -2.5, -0.98661429815143042},
    {"tanh(0.3)", transfer::tanh, 0.3, 0.29131261245159096},
    {"tanh(710), e overflows", transfer::tanh, 710.0, 1.0},
    {"tanh(-710), f overflows", transfer::tanh, -710.0, -1.0},
    {"tanh(-800), e vanishes", transfer::tanh, -800.0, -1.0},
    {"dtanhfast(0.5)", transfer::dtanhfast, 0.5, 0.75},
    {"halfsine(2)", transfer::halfsine, 2.0, 1.0},
    {"halfsine(-2)", transfer::halfsine, -2.0, -1.0},
    {"halfsine(0.5)", transfer::halfsine, 0.5, 0.47942553860420301},
    {"halfsine(-pi/2 below)", transfer::halfsine, -halfpi_below, -1.0},
    {"dhalfsine(0)", transfer::dhalfsine, 0.0, 1.0},
    {"dhalfsine(2)", transfer::dhalfsine, 2.0, 0.0},
    {"dhalfsine(-2)", transfer::dhalfsine, -2.0, 0.0},
    {"dhalfsine(pi/2 below) is cos", transfer::dhalfsine, halfpi_below, 6.123233995736766e-17},
    {"dhalfsine(-pi/2 below) is cos", transfer::dhalfsine, -halfpi_below, 6.123233995736766e-17},
    {"dhalfsine(pi/2 above)", transfer::dhalfsine, halfpi_above, 0.0},
    {"dhalfsine(-pi/2 above)", transfer::dhalfsine, -halfpi_above, 0.0},
    {"step(0)", transfer::step, 0.0, 1.0},
    {"step(-0)", transfer::step, -0.0, 1.0},
    {"step(-1e-300)", transfer::step, -1e-300, -1.0},
    {"sigmoid(0)", transfer::sigmoid, 0.0, 0.5},
    {"sigmoid(1)", transfer::sigmoid, 1.0, 0.7310585786300049},
    {"dsigmoidfast(0.5)", transfer::dsigmoidfast, 0.5, 0.25},
    {"gaussian(0)", transfer::gaussian, 0.0, 1.0},
    {"gaussian(0.5)", transfer::gaussian, 0.5, 0.77880078307140488},
    {"dgaussian(1) = -2/e", transfer::dgaussian, 1.0, -0.7357588823428847},
};

void PrintTo(const value_case& c, std::ostream* os) { *os << c.call; }

class TransferValue : public ::testing::TestWithParam<value_case> {};

TEST_P(TransferValue, GivesTheExactDouble)
{
    const value_case& c = GetParam();
    // The call text is streamed after the result so the failing row is named, since same_bits
    // prints only the two hex values.
    EXPECT_TRUE(same_bits(c.f(c.x), c.expected)) << c.call;
}

INSTANTIATE_TEST_SUITE_P(Table, TransferValue, ::testing::ValuesIn(value_cases));

// Each number's pair, told apart by what they give at 0.5 (the fast partners
// take 0.5 as the transfer function's output).
TEST(SignalFunction, EachNumberGivesItsFunctionAndPartner)
{
    // acos(-1) gives pi as a double without relying on a nonstandard library constant.
    const double pi = std::acos(-1.0);
    // For each constant, the transfer value at 0.5 and its partner's value at 0.5; e.g. the tanh
    // partner gives 1 - 0.5² = 0.75, the sigmoid partner 0.5 * (1 - 0.5) = 0.25, and the gaussian
    // partner -2 * 0.5 * exp(-0.25).
    const struct {
        std::uint8_t n;
        double transfer;
        double derivative;
    } cases[] = {
        {linear_signal, 0.5, 1.0},
        {arctangent_signal, std::atan(0.5) * 2.0 / pi, 0.8},
        {tanh_signal, std::tanh(0.5), 0.75},
        {halfsine_signal, std::sin(0.5), std::cos(0.5)},
        {step_signal, 1.0, 0.0},
        {sigmoid_signal, 1.0 / (std::exp(-0.5) + 1.0), 0.25},
        {gaussian_signal, std::exp(-0.25), -std::exp(-0.25)},
        {one_signal, 1.0, 0.0},
        {zero_signal, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        // ASSERT stops the test on a null pointer before the calls below would call through it.
        ASSERT_NE(signalfunction(false, c.n), nullptr) << int(c.n);
        ASSERT_NE(signalfunction(true, c.n), nullptr) << int(c.n);
        EXPECT_NEAR(signalfunction(false, c.n)(0.5), c.transfer, 1e-15) << int(c.n);
        EXPECT_NEAR(signalfunction(true, c.n)(0.5), c.derivative, 1e-15) << int(c.n);
    }
}

TEST(SignalFunction, NumbersAboveEightGiveNoFunction)
{
    // Samples just above the highest signal, a middle value and the top of the byte range; each
    // must give no function for either choice.
    for (int n : {9, 10, 128, 255}) {
        EXPECT_EQ(signalfunction(false, static_cast<std::uint8_t>(n)), nullptr) << n;
        EXPECT_EQ(signalfunction(true, static_cast<std::uint8_t>(n)), nullptr) << n;
    }
}

} // namespace
