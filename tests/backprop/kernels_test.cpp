#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "backprop/kernels.hpp"
#include "core/elementary.hpp"

// GCC notes at the file's last token that the kernels' vector values would
// pass differently with AVX; every kernel is inlined, so it does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using namespace backprop_kernels;

double scalar_sigmoid(double z) { return 1.0 / (elementary::exp(z) + 1.0); }

// Four lanes against the scalar sigmoid, bit for bit; false when the kernel
// declined the block.
bool same_as_scalar(const double (&z)[4])
{
    // z = -(gain * x) with gain 1 and x = -z: both exact.
    const double x[4] = {-z[0], -z[1], -z[2], -z[3]};
    const double gain[4] = {1.0, 1.0, 1.0, 1.0};
    double out[4];
    if (!sigmoid4(x, gain, out)) return false;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(out[k]),
                  std::bit_cast<std::uint64_t>(scalar_sigmoid(z[k])))
            << "z = " << z[k];
    return true;
}

TEST(Sigmoid4, GivesTheScalarBitsAcrossTheRange)
{
    std::mt19937_64 gen(4);
    std::uniform_real_distribution<double> wide(-707.9, 707.9);
    std::uniform_real_distribution<double> usual(-20.0, 20.0);
    for (int block = 0; block < 20000; ++block) {
        const double z[4] = {usual(gen), wide(gen), usual(gen) * 1e-6, -usual(gen)};
        ASSERT_TRUE(same_as_scalar(z));
    }
    // Zeros, tiny values, and the last arguments before the edge.
    const double edges[][4] = {{0.0, -0.0, 5e-324, -5e-324},
                               {707.9999999999999, -707.9999999999999, 1e-300, -1e-300}};
    for (const auto& z : edges)
        EXPECT_TRUE(same_as_scalar(z));
}

TEST(Sigmoid4, DeclinesABlockWithALaneAtExpsEdges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double gain[4] = {1.0, 1.0, 1.0, 1.0};
    for (const double edge : {708.0, -708.0, 745.2, -800.0, inf, -inf, nan}) {
        const double x[4] = {0.5, edge, -0.5, 1.0};
        double out[4] = {1.0, 2.0, 3.0, 4.0};
        EXPECT_FALSE(sigmoid4(x, gain, out)) << edge;
        EXPECT_EQ(out[1], 2.0) << "out was touched for " << edge;
    }
}

} // namespace
