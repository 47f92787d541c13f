/*
 * Checks that layerednet, which keeps only the weight blocks between adjacent layers, gives bit
 * for bit the weights, last changes, outputs, activations and deltas of backpropnet for one hidden
 * layer and of literal::layered for several, also with fused learn_then_run and with worker
 * threads. Each comparison seeds the generator alike before shake or resetweights on both
 * networks, feeds both the same patterns and errors from patterninput and patternerror, and
 * compares every value by its bits after each step. The two samebits overloads map a flat block
 * index i * ncols + j, where row nrows is the offset neuron, onto the other network's neuron grid.
 * The last tests check refused construction, block sizes of the largest network and an input of
 * the wrong length.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "backprop/literal_layered.hpp"
#include "backprop/workerteam.hpp"
#include "core/neterror.hpp"
#include "core/neuron.hpp"
#include "core/random.hpp"
#include "support/clean_error_codes.hpp"
#include "vectors/vecerror.hpp"

namespace {

// Comparing bit patterns makes -0.0 and 0.0 differ and lets identical NaNs match, which == would
// not.
std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Inputs of pattern p: spread over -1 .. 1, different for each neuron.
dynavec patterninput(int ninput, int p)
{
    dynavec v(static_cast<std::int16_t>(ninput));
    for (int k = 1; k <= ninput; ++k)
        v.put(static_cast<std::int16_t>(k), ((p * 13 + k * 7) % 23) / 11.0 - 1.0);
    return v;
}

// desired - output, the desired value alternating between 0.9 and 0.1.
template <class Output> dynavec patternerror(int noutput, int p, Output output)
{
    dynavec e(static_cast<std::int16_t>(noutput));
    for (int k = 1; k <= noutput; ++k)
        e.put(static_cast<std::int16_t>(k), ((p + k) % 2 == 0 ? 0.9 : 0.1) - output(k));
    return e;
}

// ---------------------------------------------------------------------------
// One hidden layer: the same bits as backpropnet.

struct bpcase {
    std::int16_t ni, nh, no;
    std::uint8_t hidden, output;
};

// Reads the transfer's name from layered_transfer_table, for use in test names.
std::string signalname(std::uint8_t n) { return std::string(layered_transfer_table[n].name); }

// Builds the test name, such as 3_5_2 followed by the hidden and output transfer names.
std::string PrintToString(const bpcase& c)
{
    return std::to_string(c.ni) + "_" + std::to_string(c.nh) + "_" + std::to_string(c.no) + "_" +
           signalname(c.hidden) + "_" + signalname(c.output);
}

std::vector<bpcase> bpcases()
{
    // Shapes that take backpropnet's narrow path, its vector path and (the
    // widest) its threaded one; every pair of the transfer functions the
    // window offers.
    const struct {
        std::int16_t ni, nh, no;
    } shapes[] = {{2, 2, 1}, {3, 5, 2}, {9, 17, 5}, {40, 70, 30}, {300, 600, 20}};
    const std::uint8_t offered[] = {tanh_signal, sigmoid_signal, linear_signal};
    std::vector<bpcase> cases;
    for (const auto& s : shapes)
        for (const std::uint8_t h : offered)
            for (const std::uint8_t o : offered)
                cases.push_back({s.ni, s.nh, s.no, h, o});
    return cases;
}

// Where the two networks first differ, or success.
::testing::AssertionResult samebits(const backpropnet& bp, const layerednet& ln)
{
    const int ni = bp.ninput, nh = bp.nhidden, no = bp.noutput;
    const int n = bp.count();
    // Gap 0: inputs and offset to hidden; gap 1: hidden and offset to output.
    const struct {
        int gap, firstrow, nrows, firstcol, ncols;
    } gaps[] = {{0, 1, ni, bp.firsthidden(), nh}, {1, bp.firsthidden(), nh, bp.firstoutput(), no}};
    for (const auto& g : gaps)
        for (int i = 0; i <= g.nrows; ++i)
            for (int j = 0; j < g.ncols; ++j) {
                // i == nrows stands for the offset neuron, the last row n of backpropnet's grid.
                const auto row = static_cast<std::int16_t>(i < g.nrows ? g.firstrow + i : n);
                const std::size_t at = static_cast<std::size_t>(i * g.ncols + j);
                // row().data() is 0-based, hence the - 1 on the 1-based column below.
                const double* w = bp.weights->row(row).data();
                const double* c = bp.lastchange->row(row).data();
                if (bits(w[g.firstcol + j - 1]) != bits(ln.weights(g.gap)[at]))
                    return ::testing::AssertionFailure()
                           << "weight " << row << " -> " << g.firstcol + j;
                if (bits(c[g.firstcol + j - 1]) != bits(ln.lastchange(g.gap)[at]))
                    return ::testing::AssertionFailure()
                           << "lastchange " << row << " -> " << g.firstcol + j;
            }
    const struct {
        int layer, first, count;
    } layers[] = {{0, 1, ni}, {1, bp.firsthidden(), nh}, {2, bp.firstoutput(), no}};
    for (const auto& l : layers)
        for (int k = 0; k < l.count; ++k) {
            const neuron& m = bp.neuron_at(static_cast<std::int16_t>(l.first + k));
            const auto at = static_cast<std::size_t>(k);
            // Input neurons have no delta to compare, so layer 0 skips it.
            if (bits(m.output) != bits(ln.outputs(l.layer)[at]) ||
                bits(m.activation) != bits(ln.activations(l.layer)[at]) ||
                (l.layer > 0 && bits(m.delta) != bits(ln.deltas(l.layer)[at])))
                return ::testing::AssertionFailure() << "neuron " << l.first + k;
        }
    return ::testing::AssertionSuccess();
}

class layeredlikebackprop : public clean_error_codes,
                            public ::testing::WithParamInterface<bpcase> {};

TEST_P(layeredlikebackprop, ShakeRunAndLearnGiveTheSameBits)
{
    const bpcase& c = GetParam();
    // The same learnrate 0.2 and momentum 0.7 are given to both networks.
    backpropnet bp(c.ni, c.nh, c.no, 0.2, 0.7);
    // backpropnet's fields get the case's transfer numbers, so both networks use the same
    // functions.
    bp.setfieldsignal(bp.hiddenfield, c.hidden);
    bp.setfieldsignal(bp.outfield, c.output);
    const std::int16_t sizes[] = {c.ni, c.nh, c.no};
    const std::uint8_t signals[] = {c.hidden, c.output};
    layerednet ln(sizes, signals, 0.2, 0.7);
    ASSERT_TRUE(ln.usable());
    ASSERT_EQ(ln.neuron_count(), bp.count());

    seed_random(77);
    bp.shake(0.5);
    // bpnext is the draw right after bp's shake; ln must leave the generator at the same point.
    const int bpnext = random_0_to_999();
    seed_random(77);
    ln.shake(0.5);
    // The same number of draws: the generator stands at the same place.
    EXPECT_EQ(random_0_to_999(), bpnext);
    ASSERT_TRUE(samebits(bp, ln));

    // Shapes with more than 100 hidden neurons take 12 steps, the others 150.
    const int steps = c.nh > 100 ? 12 : 150;
    for (int p = 0; p < steps; ++p) {
        const dynavec in = patterninput(c.ni, p % 7);
        bp.run(in);
        ln.run(in);
        // The errors come from bp's outputs; since the networks must agree bit for bit, ln's
        // outputs would give the same vector.
        const dynavec e = patternerror(c.no, p % 7, [&bp](int k) {
            return bp.neuron_at(static_cast<std::int16_t>(bp.firstoutput() + k - 1)).output;
        });
        bp.learn(e);
        ln.learn(e);
        ASSERT_TRUE(samebits(bp, ln)) << "after step " << p;
    }
    // A second shake in mid-training draws alike as well.
    seed_random(78);
    bp.shake(0.1);
    seed_random(78);
    ln.shake(0.1);
    EXPECT_TRUE(samebits(bp, ln));
}

TEST_P(layeredlikebackprop, ResetDrawsTheSameWeights)
{
    const bpcase& c = GetParam();
    backpropnet bp(c.ni, c.nh, c.no, 0.2, 0.7);
    bp.setfieldsignal(bp.hiddenfield, c.hidden);
    bp.setfieldsignal(bp.outfield, c.output);
    const std::int16_t sizes[] = {c.ni, c.nh, c.no};
    const std::uint8_t signals[] = {c.hidden, c.output};
    layerednet ln(sizes, signals, 0.2, 0.7);
    seed_random(5);
    bp.resetweights();
    seed_random(5);
    ln.resetweights();
    EXPECT_TRUE(samebits(bp, ln));
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedPair, layeredlikebackprop, ::testing::ValuesIn(bpcases()),
                         [](const auto& info) { return PrintToString(info.param); });

// ---------------------------------------------------------------------------
// Several hidden layers: the same bits as the plain twin.

struct twincase {
    const char* name;
    std::vector<int> sizes;
    std::vector<std::uint8_t> signals;
    int steps = 120;
    double shake = 0.6; // the weights' spread
};

// Lets gtest print a case by its name.
void PrintTo(const twincase& c, std::ostream* os) { *os << c.name; }

class layeredliketwin : public clean_error_codes, public ::testing::WithParamInterface<twincase> {};

::testing::AssertionResult samebits(literal::layered& t, const layerednet& ln)
{
    // t.first holds the twin's index of each layer's first neuron and t.n its offset neuron, so
    // block g pairs rows from first[g] with columns from first[g + 1].
    const int k = ln.layers();
    for (int g = 0; g + 1 < k; ++g) {
        const int nrows = ln.size(g), ncols = ln.size(g + 1);
        const int from = t.first[static_cast<std::size_t>(g)];
        const int to = t.first[static_cast<std::size_t>(g) + 1];
        for (int i = 0; i <= nrows; ++i)
            for (int j = 0; j < ncols; ++j) {
                const int row = i < nrows ? from + i : t.n;
                const std::size_t at = static_cast<std::size_t>(i * ncols + j);
                if (bits(t.weight(row, to + j)) != bits(ln.weights(g)[at]))
                    return ::testing::AssertionFailure() << "weight " << row << " -> " << to + j;
                if (bits(t.change(row, to + j)) != bits(ln.lastchange(g)[at]))
                    return ::testing::AssertionFailure()
                           << "lastchange " << row << " -> " << to + j;
            }
    }
    // Unlike the backpropnet comparison, deltas are compared on every layer, the input layer
    // included.
    for (int l = 0; l < k; ++l)
        for (int i = 0; i < ln.size(l); ++i) {
            const auto m = static_cast<std::size_t>(t.first[static_cast<std::size_t>(l)] + i);
            const auto at = static_cast<std::size_t>(i);
            if (bits(t.output[m]) != bits(ln.outputs(l)[at]) ||
                bits(t.activation[m]) != bits(ln.activations(l)[at]) ||
                bits(t.delta[m]) != bits(ln.deltas(l)[at]))
                return ::testing::AssertionFailure() << "neuron " << m;
        }
    return ::testing::AssertionSuccess();
}

// Trains the network and its twin side by side on five patterns in turn,
// comparing every bit after each step. Fused: the network takes each step
// and the next pattern's run in one learn_then_run, the twin in two calls.
void expect_twin_bits(const twincase& c, bool fused)
{
    // layerednet takes int16_t sizes, the twin takes int.
    const std::vector<std::int16_t> sizes(c.sizes.begin(), c.sizes.end());
    layerednet ln(sizes, c.signals, 0.15, 0.6);
    ASSERT_TRUE(ln.usable());
    literal::layered twin(c.sizes, c.signals, 0.15, 0.6);
    // The two must agree before any shake, so their constructors must set the same starting
    // weights and values.
    ASSERT_TRUE(samebits(twin, ln));

    seed_random(4242);
    twin.shake(c.shake);
    const int twinnext = random_0_to_999();
    seed_random(4242);
    ln.shake(c.shake);
    EXPECT_EQ(random_0_to_999(), twinnext);
    ASSERT_TRUE(samebits(twin, ln));

    const int ni = c.sizes.front(), no = c.sizes.back();
    // error reads ln's last-layer outputs when called, so it must come after the run of the
    // pattern it scores.
    const auto error = [&](int p) {
        return patternerror(no, p % 5, [&ln](int k) {
            return ln.outputs(ln.layers() - 1)[static_cast<std::size_t>(k - 1)];
        });
    };
    // The fused loop needs a run before its first learn: pattern 0 runs here, and then each step
    // learns pattern p and runs pattern p + 1.
    if (fused) {
        twin.run(patterninput(ni, 0));
        ln.run(patterninput(ni, 0));
    }
    for (int p = 0; p < c.steps; ++p) {
        const dynavec in = patterninput(ni, p % 5);
        if (fused) {
            // e comes from the outputs of the run made by the previous step, or by the run above
            // on the first step.
            const dynavec e = error(p);
            const dynavec next = patterninput(ni, (p + 1) % 5);
            twin.learn(e);
            twin.run(next);
            ln.learn_then_run(e, next);
        } else {
            twin.run(in);
            ln.run(in);
            const dynavec e = error(p);
            twin.learn(e);
            ln.learn(e);
        }
        ASSERT_TRUE(samebits(twin, ln)) << "after step " << p;
    }
    EXPECT_EQ(neterror, 0);
    EXPECT_EQ(vecerror, 0);
}

TEST_P(layeredliketwin, ShakeRunAndLearnGiveTheSameBits) { expect_twin_bits(GetParam(), false); }

TEST_P(layeredliketwin, LearnThenRunGivesTheSameBits) { expect_twin_bits(GetParam(), true); }

// A case that gives no steps or spread takes 120 steps and a spread of 0.6.
const twincase twincases[] = {
    {"TwoEightEightOne", {2, 8, 8, 1}, {tanh_signal, sigmoid_signal, sigmoid_signal}},
    {"ThreeFiveFourTwo", {3, 5, 4, 2}, {sigmoid_signal, tanh_signal, linear_signal}},
    {"Wide", {40, 70, 70, 30}, {tanh_signal, tanh_signal, sigmoid_signal}},
    {"EightHiddenLayers",
     {4, 3, 5, 2, 6, 3, 4, 2, 5, 3},
     {tanh_signal, sigmoid_signal, arctangent_signal, halfsine_signal, gaussian_signal,
      linear_signal, tanh_signal, sigmoid_signal, sigmoid_signal}},
    {"Relu", {5, 12, 9, 3}, {relu_signal, relu_signal, linear_signal}},
    {"LeakyRelu", {5, 12, 9, 3}, {leakyrelu_signal, leakyrelu_signal, sigmoid_signal}},
    {"Softmax", {5, 12, 9, 4}, {relu_signal, tanh_signal, softmax_signal}},
    {"OneNeuronEach",
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     {tanh_signal, tanh_signal, tanh_signal, tanh_signal, tanh_signal, tanh_signal, tanh_signal,
      tanh_signal, linear_signal}},
    // Layers as wide as the vectors and blocks of eight sources, sizes no
    // multiple of them; the widest steps go to the worker threads where
    // there are several cores.
    {"WideVectors", {40, 300, 300, 20}, {sigmoid_signal, tanh_signal, sigmoid_signal}, 6},
    {"OddWidths", {13, 37, 6, 11, 5}, {tanh_signal, sigmoid_signal, relu_signal, softmax_signal}},
    // Net inputs at exp's edges: the sigmoids of four neurons then go one by one.
    {"SaturatedSigmoids", {12, 16, 8, 4}, {sigmoid_signal, sigmoid_signal, sigmoid_signal}, 40,
     300.0},
};

INSTANTIATE_TEST_SUITE_P(Shapes, layeredliketwin, ::testing::ValuesIn(twincases),
                         [](const auto& info) { return std::string(info.param.name); });

// The worker threads on every layer (the threshold lowered to a few hundred
// connections), two to five threads, layer sizes no multiple of eight: each
// part sums its own destinations and steps its own rows or columns, so
// nothing may change.
class layeredthreads : public clean_error_codes, public ::testing::WithParamInterface<int> {
protected:
    // Restores the thread count and threshold read when the fixture was built, then runs the base
    // teardown.
    void TearDown() override
    {
        set_training_threads(default_threads);
        set_threaded_min_work(default_min_work);
        clean_error_codes::TearDown();
    }
    // Read at construction, before the test changes them.
    const int default_threads = training_threads();
    const long default_min_work = threaded_min_work();
};

const twincase threadedcase = {
    "Threaded", {41, 79, 103, 37}, {tanh_signal, sigmoid_signal, softmax_signal}, 20};

TEST_P(layeredthreads, RunAndLearnGiveTheSameBits)
{
    set_training_threads(GetParam());
    // 500 lies below every block of this case: the smallest, 42 by 79, has 3318 weights.
    set_threaded_min_work(500);
    expect_twin_bits(threadedcase, false);
}

TEST_P(layeredthreads, LearnThenRunGivesTheSameBits)
{
    set_training_threads(GetParam());
    set_threaded_min_work(500);
    expect_twin_bits(threadedcase, true);
}

INSTANTIATE_TEST_SUITE_P(Threads, layeredthreads, ::testing::Values(2, 3, 5));

// ---------------------------------------------------------------------------
// Construction and inputs.

using layerednetbuild = clean_error_codes;

TEST_F(layerednetbuild, RefusesCountsAndNumbersOutOfRangeWithCodeFour)
{
    // Each case is refused; a layer of 999 is accepted in the next test, so 1000 is the first
    // refused size.
    const struct {
        const char* name;
        std::vector<std::int16_t> sizes;
        std::vector<std::uint8_t> signals;
    } cases[] = {
        {"no hidden layer", {2, 1}, {sigmoid_signal}},
        {"nine hidden layers", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, std::vector<std::uint8_t>(10, 0)},
        {"empty layer", {2, 0, 1}, {sigmoid_signal, sigmoid_signal}},
        {"layer of 1000", {2, 1000, 1}, {sigmoid_signal, sigmoid_signal}},
        {"negative output", {2, 3, -1}, {sigmoid_signal, sigmoid_signal}},
        {"too few numbers", {2, 3, 1}, {sigmoid_signal}},
        {"too many numbers", {2, 3, 1}, {sigmoid_signal, sigmoid_signal, sigmoid_signal}},
        {"unknown number", {2, 3, 1}, {sigmoid_signal, 12}},
        {"softmax hidden", {2, 3, 1}, {softmax_signal, sigmoid_signal}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the code checked is the one that case recorded.
        neterror = 0;
        layerednet ln(c.sizes, c.signals, 0.5, 0.9);
        EXPECT_FALSE(ln.usable()) << c.name;
        EXPECT_EQ(ln.layers(), 0) << c.name;
        EXPECT_EQ(neterror, neterror_addfield_range) << c.name;
        // Nothing to run or teach, and nothing breaks.
        ln.shake(0.5);
        ln.run(patterninput(2, 0));
        ln.learn(patterninput(1, 0));
    }
}

TEST_F(layerednetbuild, KeepsOnlyTheBlocksBetweenAdjacentLayers)
{
    // The largest network: 9 blocks of 1000 x 999 weights and as many
    // last changes, about 144 MB in all.
    std::vector<std::int16_t> sizes(10, 999);
    const std::vector<std::uint8_t> signals(9, sigmoid_signal);
    layerednet ln(sizes, signals, 0.5, 0.9);
    ASSERT_TRUE(ln.usable());
    // Ten layers of 999 plus the offset neuron give 9991.
    EXPECT_EQ(ln.neuron_count(), 10 * 999 + 1);
    std::size_t total = 0;
    for (int g = 0; g < 9; ++g) {
        // Each block has 999 sending rows plus the offset row, by 999 columns.
        EXPECT_EQ(ln.weights(g).size(), 1000u * 999u);
        EXPECT_EQ(ln.lastchange(g).size(), 1000u * 999u);
        total += ln.weights(g).size() + ln.lastchange(g).size();
    }
    // 9 blocks times 2 arrays times 999000 doubles is 143856000 bytes, under the 150 MB bound.
    EXPECT_LT(total * sizeof(double), 150u * 1000u * 1000u);
    // Every weight in a block is allowed, so any cell starts at 0.01.
    EXPECT_EQ(ln.weights(4)[12345], 0.01);
    // Index 999 * 999 is the first cell of the last block's offset row.
    EXPECT_EQ(ln.lastchange(8)[999 * 999], 0.0);
}

TEST_F(layerednetbuild, InputOfAnotherLengthKeepsTheInputsAndRecordsEight)
{
    const std::int16_t sizes[] = {3, 4, 4, 2};
    const std::uint8_t signals[] = {tanh_signal, tanh_signal, sigmoid_signal};
    layerednet ln(sizes, signals, 0.5, 0.9);
    seed_random(1);
    ln.shake(0.5);
    // A first run with three inputs fixes the outputs and inputs to compare against.
    ln.run(patterninput(3, 2));
    const std::vector<double> before(ln.outputs(3).begin(), ln.outputs(3).end());
    const std::vector<double> inputs(ln.outputs(0).begin(), ln.outputs(0).end());
    // A two-element input for a three-input network must record neterror_data_length.
    ln.run(patterninput(2, 5));
    EXPECT_EQ(neterror, neterror_data_length);
    EXPECT_EQ(std::vector<double>(ln.outputs(0).begin(), ln.outputs(0).end()), inputs);
    // The pass still runs, on the inputs as they were: the same answer.
    EXPECT_EQ(std::vector<double>(ln.outputs(3).begin(), ln.outputs(3).end()), before);
}

} // namespace
