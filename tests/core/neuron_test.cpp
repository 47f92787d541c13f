/*
 * Checks a single neuron's defaults, how fire computes newoutput through the selected transfer
 * function, and that output changes only at publish. fire stores its argument as activation and
 * sets newoutput, leaving output alone; publish copies newoutput into output, so every neuron can
 * fire before any output moves. setsignal swaps only the transfer and derivative pointers, and a
 * signal number with no function leaves fire unable to change newoutput.
 */
#include "core/neuron.hpp"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

TEST(Neuron, StartsWithSignalGainOneAndZeroValues)
{
    const neuron m;
    EXPECT_EQ(m.signal, 0);
    EXPECT_EQ(m.transfer, transfer::linear);
    EXPECT_EQ(m.derivative, transfer::one);
    EXPECT_EQ(m.gain, 1.0);
    EXPECT_EQ(m.activation, 0.0);
    EXPECT_EQ(m.newoutput, 0.0);
    EXPECT_EQ(m.output, 0.0);
    EXPECT_EQ(m.delta, 0.0);
    EXPECT_EQ(m.prevdelta, 0.0);

    // Signal 5 selects sigmoid; the other two arguments land in activation and newoutput, while
    // output still starts at 0.
    const neuron given(5, 0.25, -0.75);
    EXPECT_EQ(given.transfer, transfer::sigmoid);
    EXPECT_EQ(given.activation, 0.25);
    EXPECT_EQ(given.newoutput, -0.75);
    EXPECT_EQ(given.output, 0.0);
}

struct fire_case {
    std::uint8_t signal;
    double gain;
    double x;
    double newoutput;
};

void PrintTo(const fire_case& c, std::ostream* os)
{
    *os << "signal " << int(c.signal) << ", gain " << c.gain << ", fire(" << c.x << ")";
}

class NeuronFire : public ::testing::TestWithParam<fire_case> {};

TEST_P(NeuronFire, SetsActivationAndNewoutputButNotOutput)
{
    const fire_case& c = GetParam();
    neuron m(c.signal);
    m.gain = c.gain;
    // Output is preset to a value that no row produces, so any write to it before publish shows
    // up.
    m.output = -9.0;
    m.fire(c.x);
    EXPECT_EQ(m.activation, c.x);
    EXPECT_EQ(m.newoutput, c.newoutput);
    EXPECT_EQ(m.output, -9.0);
    m.publish();
    EXPECT_EQ(m.output, c.newoutput);
}

// Signal 5 at 0 gives 0.5, signal 7 gives 1.0 even at -123, and signal 4 gives -1 for -0.3; in the
// last row a gain of -1 turns 0.3 into -0.3 before signal 4 maps it to -1.
INSTANTIATE_TEST_SUITE_P(Table, NeuronFire,
                         ::testing::Values(fire_case{0, 1.0, 2.5, 2.5}, //
                                           fire_case{5, 1.0, 0.0, 0.5}, //
                                           fire_case{7, 1.0, -123.0, 1.0},
                                           fire_case{4, 1.0, -0.3, -1.0},
                                           fire_case{0, 2.0, 1.5, 3.0}, // gain applies to x
                                           fire_case{4, -1.0, 0.3, -1.0}));

TEST(Neuron, SetsignalChangesOnlyTheFunctions)
{
    neuron m;
    m.fire(0.5);
    m.publish();
    m.fire(0.25);
    m.setsignal(2);
    EXPECT_EQ(m.signal, 2);
    EXPECT_EQ(m.transfer, transfer::tanh);
    EXPECT_EQ(m.derivative, transfer::dtanhfast);
    EXPECT_EQ(m.activation, 0.25);
    // setsignal leaves the values from the last fire and the published output untouched; only the
    // next fire goes through the new function.
    EXPECT_EQ(m.newoutput, 0.25);
    EXPECT_EQ(m.output, 0.5);
    m.fire(0.3);
    EXPECT_EQ(m.newoutput, transfer::tanh(0.3));
}

TEST(Neuron, WithoutAFunctionFireKeepsNewoutput)
{
    neuron m(0, 0.0, 0.125);
    // Signal 9 has no function, so both pointers are null and fire keeps the newoutput that the
    // constructor gave.
    m.setsignal(9);
    EXPECT_EQ(m.transfer, nullptr);
    EXPECT_EQ(m.derivative, nullptr);
    m.fire(4.0);
    EXPECT_EQ(m.activation, 4.0);
    EXPECT_EQ(m.newoutput, 0.125);
}

} // namespace
