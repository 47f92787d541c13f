/*
 * Checks parse_real_token and parse_int_token, which turn one token into a double or a
 * std::int16_t and report whether the token was accepted. Each case gives the token, whether it
 * parses and the value expected. The caller's variable starts at 42 and must still hold 42 after
 * every refused token, so a failed parse never writes its output. The tables fix the accepted
 * forms: an optional sign, digits with an optional point, and for reals an optional exponent. Text
 * such as inf, nan, hex and decimal commas is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "textfiles/numtoken.hpp"

namespace {

struct realcase {
    std::string token;
    bool valid;
    double value;
};

// The length limit counts characters, not significant digits: "0." then 61 zeros then 1 is 64
// characters and gives 1e-62, while one more zero makes 65 and is refused. Range is judged on the
// value, not the written exponent: 0.001e311 is 1e308 and passes, 0.001e312 is 1e309 and fails.
// Values too small become zero instead of failing.
const realcase realcases[] = {
    {"0", true, 0.0},
    {"1.5", true, 1.5},
    {"-.5", true, -0.5},
    {"5.", true, 5.0},
    {"+1", true, 1.0},
    {"007.25", true, 7.25},
    {"1e3", true, 1000.0},
    {"1E-3", true, 0.001},
    {"-2.5e+2", true, -250.0},
    {"5e-324", true, 5e-324},
    {"1e-400", true, 0.0}, // too small: zero
    {"0.000012e-400", true, 0.0},
    {"0e99999999999", true, 0.0},
    {"0." + std::string(61, '0') + "1", true, 1e-62}, // 64 characters
    {"0." + std::string(62, '0') + "1", false, 0},    // 65 characters
    {"1e400", false, 0},                              // too large
    {"-1e400", false, 0},
    {"0.001e312", false, 0},
    {"0.001e311", true, 1e308},
    {"1,5", false, 0}, // decimal comma
    {"", false, 0},
    {".", false, 0},
    {"-", false, 0},
    {"e5", false, 0},
    {"1e", false, 0},
    {"1e+", false, 0},
    {"1.2.3", false, 0},
    {"--1", false, 0},
    {"+-1", false, 0},
    {"1e2.5", false, 0},
    {"1x", false, 0},
    {"inf", false, 0},
    {"nan", false, 0},
    {"0x10", false, 0},
};

} // namespace

TEST(NumToken, RealTokens)
{
    for (const auto& c : realcases) {
        SCOPED_TRACE(c.token);
        // 42 marks the variable as unwritten: a refused token must leave it so.
        double value = 42.0;
        EXPECT_EQ(parse_real_token(c.token, value), c.valid);
        EXPECT_EQ(value, c.valid ? c.value : 42.0);
    }
}

TEST(NumToken, UnderflowKeepsTheSign)
{
    double value = 1.0;
    // -1e-400 underflows to zero yet keeps its minus sign. It compares equal to 0.0, so signbit is
    // the only way to see the sign.
    ASSERT_TRUE(parse_real_token("-1e-400", value));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(std::signbit(value));
}

TEST(NumToken, IntegerTokensStayInSixteenBits)
{
    struct intcase {
        std::string token;
        bool valid;
        std::int16_t value;
    };
    // The value must fit std::int16_t, -32768 to 32767. Leading zeros count toward the
    // 32-character limit, and a point or an exponent is refused even when the value is whole.
    const intcase cases[] = {
        {"0", true, 0},
        {"32767", true, 32767},
        {"-32768", true, -32768},
        {"+12", true, 12},
        {"-0", true, 0},
        {std::string(30, '0') + "12", true, 12}, // 32 characters
        {std::string(31, '0') + "12", false, 0}, // 33 characters
        {"32768", false, 0},
        {"-32769", false, 0},
        {"99999999999999999999", false, 0},
        {"1.0", false, 0},
        {"1e2", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+", false, 0},
        {"+-1", false, 0},
        {"12a", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        std::int16_t value = 42;
        EXPECT_EQ(parse_int_token(c.token, value), c.valid);
        EXPECT_EQ(value, c.valid ? c.value : 42);
    }
}
