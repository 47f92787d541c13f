/*
 * Checks propagate and update on neuralnet. propagate sets each neuron's activation to the
 * weighted sum of the current outputs, skipping weights under 1e-9 in magnitude, and its newoutput
 * to the transfer of gain times that sum, without touching output. update must publish first and
 * then call propagate through the virtual call, so a derived network's version runs. Random
 * networks are compared bit for bit against a plainly written reference sum.
 */
#include "core/neuralnet.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "neuralnet_fixture.hpp"

#include "core/random.hpp"

namespace {

// Fills the whole count-by-count matrix with 1-based indices.
void setallweights(neuralnet& net, double x)
{
    for (std::int16_t i = 1; i <= net.count(); ++i)
        for (std::int16_t j = 1; j <= net.count(); ++j)
            net.weights->put(i, j, x);
}
struct threshold_case {
    double weight; // from neuron 1 to neuron 2
    double expected;
};

void PrintTo(const threshold_case& c, std::ostream* os) { *os << "weight " << c.weight; }

class PropagateThreshold : public NeuralNet,
                           public ::testing::WithParamInterface<threshold_case> {};

TEST_P(PropagateThreshold, IgnoresWeightsBelow1e9)
{
    // With all weights zero, neuron 2 hears only neuron 1, whose output is 3: the activation is
    // weight * 3, or 0 below the threshold, and 1e-9 itself counts.
    neuralnet net(2);
    setallweights(net, 0.0);
    net.weights->put(1, 2, GetParam().weight);
    net.neuron_at(1).output = 3.0;
    net.neuron_at(2).output = 7.0;
    net.propagate();
    EXPECT_EQ(net.neuron_at(2).activation, GetParam().expected);
    EXPECT_EQ(net.neuron_at(2).newoutput, GetParam().expected);
    // propagate leaves output alone; only publishing moves newoutput into it.
    EXPECT_EQ(net.neuron_at(2).output, 7.0);
}

INSTANTIATE_TEST_SUITE_P(Table, PropagateThreshold,
                         ::testing::Values(threshold_case{5e-10, 0.0}, threshold_case{-5e-10, 0.0},
                                           threshold_case{1e-9, 1e-9 * 3.0},
                                           threshold_case{2e-9, 2e-9 * 3.0},
                                           threshold_case{-2e-9, -2e-9 * 3.0}));

// The algorithm written out plainly: propagate must match it to the bit
// whatever it is turned into.
TEST_F(NeuralNet, PropagateMatchesThePlainSumOnRandomNetworks)
{
    // A fixed seed makes the 20 networks the same on every run.
    seed_random(5);
    for (int round = 0; round < 20; ++round) {
        const std::int16_t n = 9;
        neuralnet net(n);
        // (r - 500) / 137 spreads values from about -3.65 to 3.64.
        auto uniform = [] { return (random_0_to_999() - 500) / 137.0; };
        for (std::int16_t i = 1; i <= n; ++i) {
            net.neuron_at(i).setsignal(static_cast<std::uint8_t>(random_0_to_999() % 9));
            net.neuron_at(i).gain = 1.0 + random_0_to_999() / 1000.0;
            net.neuron_at(i).output = uniform();
            for (std::int16_t j = 1; j <= n; ++j) {
                const int kind = random_0_to_999() % 4;
                // A quarter of the weights are zero, a quarter are tiny (up to about 3.6e-9, so
                // they fall on both sides of 1e-9) and the rest are ordinary.
                net.weights->put(i, j, kind == 0 ? 0.0 : kind == 1 ? uniform() * 1e-9 : uniform());
            }
        }
        std::vector<double> activation(n + 1), newoutput(n + 1);
        for (std::int16_t i = 1; i <= n; ++i) {
            double sum = 0.0;
            for (std::int16_t j = 1; j <= n; ++j) {
                // get(j, i) is the weight from j into i; the sum runs in rising j, and exact
                // equality depends on that order.
                const double w = net.weights->get(j, i);
                if (std::fabs(w) >= 1e-9) sum = sum + w * net.neuron_at(j).output;
            }
            const neuron& m = net.neuron_at(i);
            activation[i] = sum;
            newoutput[i] = m.transfer(m.gain * sum);
        }
        net.propagate();
        for (std::int16_t i = 1; i <= n; ++i) {
            EXPECT_EQ(net.neuron_at(i).activation, activation[i]) << round << ", " << i;
            EXPECT_EQ(net.neuron_at(i).newoutput, newoutput[i]) << round << ", " << i;
        }
    }
}

TEST_F(NeuralNet, UpdateFiresEveryNeuronWithTheWeightedSum)
{
    neuralnet net(3);
    for (auto& m : net)
        m->fire(1.0);
    net.publishall();
    net.update();
    // Written as the same left-to-right sum propagate forms from three 0.01 * 1.0 terms, so exact
    // comparison holds.
    const double sum = 0.01 + 0.01 + 0.01;
    for (std::int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(net.neuron_at(i).activation, sum) << i;
        EXPECT_EQ(net.neuron_at(i).newoutput, sum) << i;
        // update does not publish after propagating, so the outputs stay 1.0.
        EXPECT_EQ(net.neuron_at(i).output, 1.0) << i;
    }
}

TEST_F(NeuralNet, UpdatePublishesBeforeItPropagates)
{
    neuralnet net(3);
    // Fired but not published: if update propagated first, every activation would be 0.
    net.neuron_at(2).fire(4.0);
    net.update();
    EXPECT_EQ(net.neuron_at(2).output, 4.0);
    for (std::int16_t i = 1; i <= 3; ++i)
        EXPECT_EQ(net.neuron_at(i).activation, 0.01 * 4.0) << i;
}

// update calls the propagate of the derived network, after publishing.
TEST_F(NeuralNet, UpdateRunsTheDerivedPropagate)
{
    struct counting : neuralnet {
        using neuralnet::neuralnet;
        void propagate() override
        {
            ++calls;
            // Records whether neuron 1's newoutput was already published when propagate ran.
            published = neuron_at(1).output == neuron_at(1).newoutput;
        }
        int calls = 0;
        bool published = false;
    };
    counting net(2);
    net.neuron_at(1).fire(0.5);
    net.update();
    EXPECT_EQ(net.calls, 1);
    EXPECT_TRUE(net.published);
}

} // namespace
