/*
 * Checks the relu and leakyrelu transfers used by layered networks. It covers their exact values,
 * the slopes recovered from their outputs, and the layered signal lookup. It also checks that
 * ordinary neurons refuse these signal numbers.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/neuron.hpp"
#include "core/transfer.hpp"

namespace {

// Comparing bits makes a -0 result differ from the +0 that relu must give for negative input.
std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The two transfer functions only layered networks use.

TEST(layeredtransfer, ReluAndLeakyReluAreExactWithTheirSlopes)
{
    const double nan = std::nan("");
    const struct {
        double x, relu, leaky;
    } cases[] = {{2.5, 2.5, 2.5},       {-2.0, 0.0, -0.02},
                 {0.0, 0.0, 0.0},       {-1e-320, 0.0, 0.01 * -1e-320},
                 {1e300, 1e300, 1e300}, {-3.0, 0.0, 0.01 * -3.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(bits(transfer::relu(c.x)), bits(c.relu)) << c.x;
        EXPECT_EQ(bits(transfer::leakyrelu(c.x)), bits(c.leaky)) << c.x;
        // The fast derivatives take the transfer's output, not its input. An output of 0 gives
        // slope 0 for relu and 0.01 for leakyrelu, so x = 0 counts as not positive.
        EXPECT_EQ(transfer::drelufast(transfer::relu(c.x)), c.x > 0.0 ? 1.0 : 0.0) << c.x;
        EXPECT_EQ(transfer::dleakyrelufast(transfer::leakyrelu(c.x)), c.x > 0.0 ? 1.0 : 0.01)
            << c.x;
    }
    EXPECT_TRUE(std::isnan(transfer::relu(nan)));
    EXPECT_TRUE(std::isnan(transfer::leakyrelu(nan)));

    EXPECT_EQ(layered_signalfunction(false, relu_signal), transfer::relu);
    EXPECT_EQ(layered_signalfunction(true, leakyrelu_signal), transfer::dleakyrelufast);
    EXPECT_EQ(layered_signalfunction(true, softmax_signal), transfer::one);
    // An unknown signal number such as 12 gives nullptr. For every number in transfer_table, the
    // layered derivative lookup agrees with signalfunction.
    EXPECT_EQ(layered_signalfunction(false, 12), nullptr);
    for (std::uint8_t n = 0; n < transfer_table.size(); ++n)
        EXPECT_EQ(layered_signalfunction(true, n), signalfunction(true, n));
}

TEST(layeredtransfer, NeuronsOfAThreeLayerNetworkRefuseThem)
{
    // A neuron switched to one of these numbers through setsignal ends with both its transfer and
    // derivative null.
    for (const std::uint8_t n : {relu_signal, leakyrelu_signal, softmax_signal}) {
        EXPECT_EQ(signalfunction(false, n), nullptr);
        neuron m(sigmoid_signal);
        m.setsignal(n);
        EXPECT_EQ(m.transfer, nullptr);
        EXPECT_EQ(m.derivative, nullptr);
    }
}

} // namespace
