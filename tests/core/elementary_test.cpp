#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/elementary.hpp"

#if defined(__x86_64__)
#include <quadmath.h>
#endif

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double half_pi = 0x1.921fb54442d18p0; // the double nearest pi/2, below it

struct case_ {
    double x;
    double expected; // the true value rounded to double (200-bit reference)
};

// Compares bits, so that -0 differs from +0 and NaN equals NaN.
void expect_same(double got, double expected, double x, const char* name)
{
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got)) << name << "(" << std::hexfloat << x << ") = " << got;
        return;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
        << name << "(" << std::hexfloat << x << ") = " << got << ", expected " << expected;
}

TEST(Elementary, ExpSpecialAndEdgeValues)
{
    const std::vector<case_> cases = {
        {0.0, 1.0},
        {-0.0, 1.0},
        {-1e-300, 1.0},
        {1.0, 0x1.5bf0a8b145769p+1},
        {-1.0, 0x1.78b56362cef38p-2},
        {0.5, 0x1.a61298e1e069cp+0},
        {10.0, 0x1.5829dcf950560p+14},
        {-20.0, 0x1.1b48655f37267p-29},
        {0x1.62e42fefa39efp+9, 0x1.fffffffffff2ap+1023}, // the largest finite result
        {0x1.62e42fefa39f0p+9, inf},                     // the next double overflows
        {1000.0, inf},
        {-708.5, 0x0.e6cf6d08897acp-1022}, // subnormal
        {-0x1.74385446d71c3p+9, 0x0.0000000000001p-1022},
        {-0x1.74910d52d3051p+9, 0x0.0000000000001p-1022}, // the last nonzero result
        {-0x1.74910d52d3052p+9, 0.0},
        {-1000.0, 0.0},
        {inf, inf},
        {-inf, 0.0},
        {nan, nan},
    };
    for (const case_& c : cases)
        expect_same(elementary::exp(c.x), c.expected, c.x, "exp");
}

TEST(Elementary, AtanSpecialAndEdgeValues)
{
    const std::vector<case_> cases = {
        {0.0, 0.0},
        {-0.0, -0.0},
        {0x0.0000000000001p-1022, 0x0.0000000000001p-1022},
        {1e-300, 1e-300},
        {0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28},
        {0x1.fffffffffffffp-7, 0x1.fff555bbb729ap-7}, // below the table: the series
        {0x1p-6, 0x1.fff555bbb729bp-7},               // the table's first bin
        {0.5, 0x1.dac670561bb4fp-2},
        {-0.75, -0x1.4978fa3269ee1p-1},
        {1.0, 0x1.921fb54442d18p-1},
        {-3.0, -0x1.3fc176b7a8560p+0},
        {5.5, 0x1.6414d44094c7cp+0},
        {0x1.fffffffffffffp+3, 0x1.82250768ac529p+0}, // the table's last bin
        {16.0, 0x1.82250768ac529p+0},                 // pi/2 - atan(1/x) from here
        {100.0, 0x1.8f905eb2def22p+0},
        {1e10, 0x1.921fb543d4de0p+0},
        {0x1.fffffffffffffp+52, half_pi},
        {0x1p53, half_pi},
        {1e300, half_pi},
        {inf, half_pi},
        {-inf, -half_pi},
        {nan, nan},
    };
    for (const case_& c : cases)
        expect_same(elementary::atan(c.x), c.expected, c.x, "atan");
}

TEST(Elementary, SinAndCosOnTheirDomain)
{
    const std::vector<case_> sines = {
        {0.0, 0.0},
        {-0.0, -0.0},
        {0x0.0000000000001p-1022, 0x0.0000000000001p-1022},
        {1e-300, 1e-300},
        {0x1p-7, 0x1.fffeaaaaeeeefp-8}, // halfway between two table rows
        {-0x1.04p-1, -0x1.f1eff6bc4f97bp-2},
        {1.0, 0x1.aed548f090ceep-1},
        {half_pi, 1.0},
        {-half_pi, -1.0},
        {nan, nan},
        {std::nextafter(half_pi, 2.0), nan},
        {inf, nan},
    };
    for (const case_& c : sines)
        expect_same(elementary::sin(c.x), c.expected, c.x, "sin");
    const std::vector<case_> cosines = {
        {0.0, 1.0},
        {-0.0, 1.0},
        {1e-300, 1.0},
        {0x1p-7, 0x1.fffc000155552p-1},
        {0x1.921fb54442d18p-1, 0x1.6a09e667f3bcdp-1}, // pi/4
        {1.0, 0x1.14a280fb5068cp-1},
        {0x1.7ffffffffffffp+0, 0x1.21bd54fc5f9b7p-4}, // the last argument from cos_table
        {-1.5, 0x1.21bd54fc5f9a7p-4},                 // sin(pi/2 - x) from here
        {1.57, 0x1.a181296fadbfbp-11},
        {half_pi, 0x1.1a62633145c07p-54}, // pi/2 - half_pi
        {-half_pi, 0x1.1a62633145c07p-54},
        {nan, nan},
        {-inf, nan},
    };
    for (const case_& c : cosines)
        expect_same(elementary::cos(c.x), c.expected, c.x, "cos");
}

#if defined(__x86_64__)

// A sample of the full measurement (tests/accuracy): correctly rounded on at
// least 99.9% of random arguments and within 1 ulp on all of them, against
// __float128.
double ulp_error(double y, __float128 v)
{
    const double nearest = static_cast<double>(v);
    int e = 0;
    std::frexp(nearest == 0.0 ? 0x1p-1074 : nearest, &e);
    const __float128 ulp = ldexpq(static_cast<__float128>(1.0), std::max(e - 53, -1074));
    return static_cast<double>(fabsq((static_cast<__float128>(y) - v) / ulp));
}

struct sampled {
    const char* name;
    double (*ours)(double);
    __float128 (*reference)(__float128);
    double low, high;
};

TEST(Elementary, CorrectlyRoundedOnRandomArguments)
{
    const std::vector<sampled> functions = {
        {"exp", [](double x) { return elementary::exp(x); }, expq, -745.2, 709.8},
        {"exp", [](double x) { return elementary::exp(x); }, expq, -30.0, 30.0},
        {"atan", [](double x) { return elementary::atan(x); }, atanq, -0.05, 0.05},
        {"atan", [](double x) { return elementary::atan(x); }, atanq, -1.5, 1.5},
        {"atan", [](double x) { return elementary::atan(x); }, atanq, -300.0, 300.0},
        {"sin", [](double x) { return elementary::sin(x); }, sinq, -half_pi, half_pi},
        {"cos", [](double x) { return elementary::cos(x); }, cosq, -half_pi, half_pi},
    };
    std::mt19937_64 gen(16);
    for (const sampled& f : functions) {
        std::uniform_real_distribution<double> pick(f.low, f.high);
        const int count = 20000;
        int rounded = 0;
        double worst = 0.0;
        for (int i = 0; i < count; ++i) {
            const double x = pick(gen);
            const double y = f.ours(x);
            const __float128 v = f.reference(x);
            if (y == static_cast<double>(v)) ++rounded;
            worst = std::max(worst, ulp_error(y, v));
        }
        EXPECT_GE(rounded, count - count / 1000) << f.name << " on " << f.low << " .. " << f.high;
        EXPECT_LT(worst, 1.0) << f.name << " on " << f.low << " .. " << f.high;
    }
}

// Every bin of atan's table, at both ends (where |a - c| is largest and the
// bin's last terms count most), just inside them and at the centre: a wrong
// entry or bin boundary shows as results an ulp off or not correctly rounded.
TEST(Elementary, AtanOnEveryTableBin)
{
    using namespace elementary::detail;
    const int bins = 1 << atan_bin_bits;
    int count = 0, rounded = 0;
    for (int e = atan_low_exponent; e < atan_high_exponent; ++e)
        for (int i = 0; i < bins; ++i) {
            const double start = std::ldexp(1.0 + static_cast<double>(i) / bins, e);
            const double end = std::ldexp(1.0 + static_cast<double>(i + 1) / bins, e);
            const double centre = (start + end) / 2;
            for (const double a :
                 {start, std::nextafter(start, end), centre, std::nextafter(end, start)})
                for (const double x : {a, -a}) {
                    const double y = elementary::atan(x);
                    const __float128 v = atanq(x);
                    ++count;
                    if (y == static_cast<double>(v)) ++rounded;
                    EXPECT_LT(ulp_error(y, v), 1.0) << std::hexfloat << "atan(" << x << ")";
                }
        }
    EXPECT_GE(rounded, count - count / 1000) << rounded << " of " << count;
}

// Arguments in the table rows centred at `centres` (within 1/128): both ends,
// where a row's terms are largest and an argument may fall to either row,
// just inside them and the centre.
std::vector<double> row_points(const std::vector<double>& centres)
{
    std::vector<double> points;
    for (const double c : centres) {
        const double start = c - 1.0 / 128, end = c + 1.0 / 128;
        for (const double x :
             {start, std::nextafter(start, end), c, std::nextafter(end, start), end})
            if (x >= 0.0 && x <= half_pi) points.push_back(x);
    }
    return points;
}

// Every row of the sin and cos tables; for cos also the rows of sin(pi/2 - x)
// that it takes near pi/2, and the change between the two.
TEST(Elementary, SinAndCosOnEveryTableRow)
{
    using namespace elementary::detail;
    std::vector<double> sin_centres, cos_centres;
    for (std::size_t j = 0; j < sin_table.size(); ++j)
        sin_centres.push_back(static_cast<double>(j) / 64);
    for (std::size_t j = 0; j < cos_table.size(); ++j)
        cos_centres.push_back(static_cast<double>(j) / 64);
    for (int j = 0; j < 6; ++j)
        cos_centres.push_back(half_pi - j / 64.0);
    std::vector<double> cos_points = row_points(cos_centres);
    cos_points.push_back(std::nextafter(cos_limit, 0.0));
    cos_points.push_back(cos_limit);

    struct function {
        const char* name;
        double (*ours)(double);
        __float128 (*reference)(__float128);
        std::vector<double> arguments;
    };
    const std::vector<function> functions = {
        {"sin", [](double x) { return elementary::sin(x); }, sinq, row_points(sin_centres)},
        {"cos", [](double x) { return elementary::cos(x); }, cosq, cos_points},
    };
    for (const function& f : functions) {
        int count = 0, rounded = 0;
        for (const double a : f.arguments)
            for (const double x : {a, -a}) {
                const double y = f.ours(x);
                const __float128 v = f.reference(x);
                ++count;
                if (y == static_cast<double>(v)) ++rounded;
                EXPECT_LT(ulp_error(y, v), 1.0) << std::hexfloat << f.name << "(" << x << ")";
            }
        EXPECT_GE(rounded, count - count / 1000) << f.name << ": " << rounded << " of " << count;
    }
}

#endif

} // namespace
