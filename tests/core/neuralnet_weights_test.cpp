/*
 * Checks which cells of a network's weight matrix the connection calls write, and how randomize
 * fills the matrix. A table of pattern_case rows drives one parameterized test. Each row runs its
 * call on a fresh four-neuron net, and every cell named in the row's set must then hold the row's
 * value, while every other cell must still hold 0.01. Fields are built through field_of, which
 * lets addfield fill a pointer. The randomize tests reseed the shared generator with the same
 * seed, replay the draws the net used, and compare each weight with its grid value.
 */
#include "core/neuralnet.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "neuralnet_fixture.hpp"

#include "core/neterror.hpp"
#include "core/random.hpp"
#include "vectors/vecerror.hpp"

namespace {

// One table row: the call text used in failure messages, the lambda that performs the call, the
// 1-based (sending, receiving) cells it must write, and the value those cells must hold
// afterwards.
struct pattern_case {
    const char* call;
    std::function<void(neuralnet&)> run;
    std::set<std::pair<int, int>> cells; // (sending, receiving), 1-based
    double value;
};

// Lets gtest name a failing row by its call text instead of printing the struct's raw bytes.
void PrintTo(const pattern_case& c, std::ostream* os) { *os << c.call; }

// Builds a field over neurons first..last through addfield, which hands the field back through its
// pointer argument; if addfield leaves the pointer unset, the result is null.
neuronfield* field_of(neuralnet& net, std::int16_t first, std::int16_t last)
{
    neuronfield* f = nullptr;
    net.addfield(first, last, f);
    return f;
}

class WeightPattern : public NeuralNet, public ::testing::WithParamInterface<pattern_case> {};

TEST_P(WeightPattern, WritesExactlyTheseWeights)
{
    const pattern_case& c = GetParam();
    neuralnet net(4);
    c.run(net);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            // A call that writes one cell too many or too few fails here; e.g. for connect({2,3})
            // cell (1,2) must stay 0.01 and cell (2,3) must be 0.5.
            const double expected = c.cells.count({i, j}) ? c.value : 0.01;
            EXPECT_EQ(net.weights->get(std::int16_t(i), std::int16_t(j)), expected)
                << c.call << " (" << i << ", " << j << ")";
        }
    // Every table call must leave both error globals at zero.
    EXPECT_EQ(neterror, 0);
    EXPECT_EQ(vecerror, 0);
}

// disconnect writes 0.0 into the same four cells that connect writes, while connectbetween writes
// only sending-to-receiving, so cell (2,1) stays 0.01 in the first connectbetween row.
const pattern_case pattern_cases[] = {
    {"connect({2,3}, 0.5)",
     [](neuralnet& n) { n.connect(field_of(n, 2, 3), 0.5); },
     {{2, 2}, {2, 3}, {3, 2}, {3, 3}},
     0.5},
    {"disconnect({2,3})",
     [](neuralnet& n) { n.disconnect(field_of(n, 2, 3)); },
     {{2, 2}, {2, 3}, {3, 2}, {3, 3}},
     0.0},
    {"connect({4,1}, 0.5)",
     [](neuralnet& n) {
         // Neuron 1 is appended to a field that began with neuron 4 alone; connect then writes
         // every ordered pair of members in both directions, including (4,1) and (1,4).
         neuronfield* f = field_of(n, 4, 4);
         f->append(&n.neuron_at(1));
         n.connect(f, 0.5);
     },
     {{4, 4}, {4, 1}, {1, 4}, {1, 1}},
     0.5},
    {"connectbetween({1}, {2,3}, 0.5)",
     [](neuralnet& n) { n.connectbetween(field_of(n, 1, 1), field_of(n, 2, 3), 0.5); },
     {{1, 2}, {1, 3}},
     0.5},
    {"connectbetween({2,3}, {1}, -0.25)",
     [](neuralnet& n) { n.connectbetween(field_of(n, 2, 3), field_of(n, 1, 1), -0.25); },
     {{2, 1}, {3, 1}},
     -0.25},
    {"disconnectbetween({3,4}, {1,2})",
     [](neuralnet& n) { n.disconnectbetween(field_of(n, 3, 4), field_of(n, 1, 2)); },
     {{3, 1}, {3, 2}, {4, 1}, {4, 2}},
     0.0},
    {"disconnectself()",
     [](neuralnet& n) { n.disconnectself(); },
     {{1, 1}, {2, 2}, {3, 3}, {4, 4}},
     0.0},
};

INSTANTIATE_TEST_SUITE_P(Table, WeightPattern, ::testing::ValuesIn(pattern_cases));

// A field of the list may hold a neuron of another network: its weights are
// refused by the matrix (vecerror), the others are written, neterror stays.
TEST_F(NeuralNet, ConnectSkipsANeuronOutsideTheNetwork)
{
    neuralnet net(3);
    neuron outsider;
    neuronfield* f = field_of(net, 1, 2);
    // The outsider is a local neuron outside net, so it has no row or column in net's matrix.
    f->append(&outsider);
    net.connect(f, 0.5);
    EXPECT_EQ(vecerror, 8); // the last refused write was a row 0
    EXPECT_EQ(neterror, 0);
    // Only the block of neurons 1 and 2 takes 0.5; every cell that touches neuron 3, which is not
    // in the field, keeps 0.01.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(net.weights->get(std::int16_t(i), std::int16_t(j)),
                      i <= 2 && j <= 2 ? 0.5 : 0.01);
}

// The weights r * step - x row by row, r drawn in the same order.
TEST_F(NeuralNet, RandomizeDrawsEveryWeightRowByRowOnTheGrid)
{
    // Two spreads, so that the grid step 2x/1000 differs: 0.001 for x = 0.5 and 0.003 for x = 1.5.
    for (double x : {0.5, 1.5}) {
        neuralnet net(5);
        seed_random(2024);
        net.randomize(x);
        // Reseeding with the same seed replays the draws, so each r below matches the weight at
        // (i, j) only if randomize takes exactly one draw per cell, in row order.
        seed_random(2024);
        const double step = (2.0 * x) / 1000.0;
        for (std::int16_t i = 1; i <= 5; ++i)
            for (std::int16_t j = 1; j <= 5; ++j) {
                const int r = random_0_to_999();
                const double w = net.weights->get(i, j);
                // E.g. x = 0.5: r = 0 gives -0.5 and r = 999 gives 0.499. Exact equality needs the
                // same arithmetic, r * step - x, because another equivalent form may round
                // differently.
                EXPECT_EQ(w, r * step - x) << i << ", " << j;
                EXPECT_GE(w, -x);
                // The top of the range, x - step, is reached at r = 999; the 1e-12 absorbs
                // rounding in computing that bound.
                EXPECT_LE(w, x - step + 1e-12);
            }
    }
    EXPECT_EQ(neterror, 0);
}

TEST_F(NeuralNet, RandomizeHalfCoversTheGridFromMinusHalfTo0499)
{
    // Seed 99 is fixed, so the 3600 draws are the same on every run, and the checks for both ends
    // and for more than 900 distinct steps are deterministic.
    neuralnet net(60);
    seed_random(99);
    net.randomize(0.5);
    std::set<long> steps; // weight + 0.5 in thousandths
    for (std::int16_t i = 1; i <= 60; ++i)
        for (std::int16_t j = 1; j <= 60; ++j) {
            const double w = net.weights->get(i, j);
            // Rounds the weight back to its grid index (w = -0.5 gives 0, w = 0.499 gives 999);
            // the ASSERT_EQ below then proves that w lay exactly on that grid point.
            const long k = std::lround((w + 0.5) * 1000.0);
            ASSERT_GE(k, 0);
            ASSERT_LE(k, 999);
            ASSERT_EQ(w, k * 0.001 - 0.5);
            steps.insert(k);
        }
    EXPECT_TRUE(steps.count(0) && steps.count(999)); // -0.5 and 0.499 both reached
    EXPECT_GT(steps.size(), 900u);
}

} // namespace
