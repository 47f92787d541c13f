/*
 * Checks backpropnet's construction, connection pattern, random weight draws, refusal of bad
 * counts, out-of-memory behaviour and its standard-shape test by building small networks and
 * comparing their fields, neurons and weight grids with values worked out here. The helper allowed
 * gives the 1-based connection pattern from the three counts, weightsof flattens the weight grid
 * row by row, and drawnweights replays the generator to predict what shake and resetweights write.
 * Tests that draw numbers seed the generator just before the call they check, because the expected
 * values depend on the exact order of the draws.
 */
#include "backprop/backpropnet.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "support/clean_error_codes.hpp"

#include "core/neterror.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "support/allocation_control.hpp"
#include "vectors/vecerror.hpp"

namespace {

class BackpropNet : public clean_error_codes {};

// The allowed connections (i, j), 1-based, of a network of these counts:
// input -> hidden, hidden -> output, offset -> hidden and output.
bool allowed(int ninput, int nhidden, int noutput, int i, int j)
{
    // fh and fo are the indices of the first hidden and first output neuron, and n is the offset
    // neuron, the last one; for 3, 5, 2 they are 4, 9 and 11, as the constructor test below
    // expects.
    const int fh = ninput + 1, fo = ninput + nhidden + 1, n = fo + noutput;
    const bool input = i <= ninput, hiddenfrom = i >= fh && i < fo, offset = i == n;
    const bool hiddento = j >= fh && j < fo, outputto = j >= fo && j < n;
    // Hidden neurons never feed each other, outputs send nothing and nothing feeds an input; with
    // 2, 2, 1 this admits 4 + 2 + 3 = 9 pairs, the grid written out below.
    return (input && hiddento) || (hiddenfrom && outputto) || (offset && (hiddento || outputto));
}

// Row-major, so cell (i, j) lands at (i - 1) * count + (j - 1) and each run of count values is one
// sending neuron; an empty network gives an empty vector.
std::vector<double> weightsof(const backpropnet& net)
{
    std::vector<double> w;
    for (std::int16_t i = 1; i <= net.count(); ++i)
        for (std::int16_t j = 1; j <= net.count(); ++j)
            w.push_back(net.weights->get(i, j));
    return w;
}

TEST_F(BackpropNet, ConstructorBuildsFieldsInOrderWithTheirNeurons)
{
    // Three inputs, five hidden and two outputs plus the offset neuron make 11 neurons; 0.25 and
    // 0.75 come back as learnrate and momentum.
    backpropnet net(3, 5, 2, 0.25, 0.75);
    EXPECT_EQ(neterror, 0);
    ASSERT_EQ(net.count(), 11);
    EXPECT_EQ(net.ninput, 3);
    EXPECT_EQ(net.nhidden, 5);
    EXPECT_EQ(net.noutput, 2);
    EXPECT_EQ(net.firsthidden(), 4);
    EXPECT_EQ(net.firstoutput(), 9);
    EXPECT_EQ(net.learnrate, 0.25);
    EXPECT_EQ(net.momentum, 0.75);

    // The list must hold the fields in the order input, hidden, output, offset, and each named
    // pointer must point at the matching entry.
    ASSERT_EQ(net.fieldlist->count(), 4);
    EXPECT_EQ(net.fieldlist->at(0).get(), net.infield);
    EXPECT_EQ(net.fieldlist->at(1).get(), net.hiddenfield);
    EXPECT_EQ(net.fieldlist->at(2).get(), net.outfield);
    EXPECT_EQ(net.fieldlist->at(3).get(), net.offsetfield);
    // Each layer's index range and the signal number its neurons get from the constructor, checked
    // against the transfer and derivative that signalfunction gives for it.
    const struct {
        const neuronfield* field;
        int first, last;
        std::uint8_t signal;
    } layers[] = {{net.infield, 1, 3, 0},
                  {net.hiddenfield, 4, 8, 5},
                  {net.outfield, 9, 10, 5},
                  {net.offsetfield, 11, 11, 7}};
    for (const auto& l : layers) {
        ASSERT_EQ(l.field->count(), l.last - l.first + 1);
        for (int k = 0; k < l.field->count(); ++k) {
            const neuron* m = l.field->at(static_cast<std::int16_t>(k));
            // Fields hold pointers to the network's own neurons: the k-th member must be the very
            // neuron at first + k, not an equal one.
            EXPECT_EQ(m, &net.neuron_at(static_cast<std::int16_t>(l.first + k)));
            EXPECT_EQ(m->signal, l.signal);
            EXPECT_EQ(m->transfer, signalfunction(false, l.signal));
            EXPECT_EQ(m->derivative, signalfunction(true, l.signal));
        }
    }

    // Only the offset neuron has a value: its newoutput, published by the first run.
    for (std::int16_t i = 1; i <= 11; ++i) {
        const neuron& m = net.neuron_at(i);
        EXPECT_EQ(m.newoutput, i == 11 ? 1.0 : 0.0) << i;
        EXPECT_EQ(m.output, 0.0) << i;
        EXPECT_EQ(m.activation, 0.0) << i;
        // Every neuron starts with gain 1 and zero output and activation.
        EXPECT_EQ(m.gain, 1.0) << i;
    }

    // lastchange starts as a grid of zeros of the same size as weights; an allowed weight starts
    // at 0.01 and every other cell at 0.
    ASSERT_NE(net.lastchange, nullptr);
    ASSERT_EQ(net.lastchange->nrows(), 11);
    ASSERT_EQ(net.lastchange->ncols(), 11);
    for (std::int16_t i = 1; i <= 11; ++i)
        for (std::int16_t j = 1; j <= 11; ++j) {
            EXPECT_EQ(net.lastchange->get(i, j), 0.0);
            EXPECT_EQ(net.weights->get(i, j), allowed(3, 5, 2, i, j) ? 0.01 : 0.0) << i << "," << j;
        }
    EXPECT_TRUE(net.has_standard_shape());
}

// The connection patterns written out: row = sending neuron.
TEST_F(BackpropNet, TwoTwoOneHasExactlyNineWeights)
{
    // Six neurons: inputs 1 and 2, hidden 3 and 4, output 5, offset 6.
    backpropnet net(2, 2, 1, 0.5, 0.5);
    constexpr double x = 0.01;
    const std::vector<double> expected = {
        0, 0, x, x, 0, 0, // input 1 -> hidden 3, 4
        0, 0, x, x, 0, 0, // input 2 -> hidden 3, 4
        0, 0, 0, 0, x, 0, // hidden 3 -> output 5
        0, 0, 0, 0, x, 0, // hidden 4 -> output 5
        0, 0, 0, 0, 0, 0, // output 5 sends nothing
        0, 0, x, x, x, 0, // offset 6 -> hidden and output
    };
    EXPECT_EQ(weightsof(net), expected);
}

TEST_F(BackpropNet, OneOneOneHasOneWeightPerGroup)
{
    // The smallest accepted network, one neuron per group: four neurons and five weights.
    backpropnet net(1, 1, 1, 0.5, 0.5);
    constexpr double x = 0.01;
    const std::vector<double> expected = {
        0, x, 0, 0, // input 1 -> hidden 2
        0, 0, x, 0, // hidden 2 -> output 3
        0, 0, 0, 0, //
        0, x, x, 0, // offset 4 -> hidden 2, output 3
    };
    EXPECT_EQ(weightsof(net), expected);
    EXPECT_TRUE(net.has_standard_shape());
}

TEST_F(BackpropNet, MaskweightsClearsEverythingOutsideThePatternOnly)
{
    backpropnet net(2, 3, 2, 0.5, 0.5);
    // Each cell gets a distinct value 100 * i + j, so cell (3, 5) holds 305 and a cleared or moved
    // cell shows at once.
    for (std::int16_t i = 1; i <= net.count(); ++i)
        for (std::int16_t j = 1; j <= net.count(); ++j)
            net.weights->put(i, j, 100.0 * i + j);
    // maskweights must zero the cells outside the pattern and leave the allowed values exactly as
    // they were.
    net.maskweights();
    for (std::int16_t i = 1; i <= net.count(); ++i)
        for (std::int16_t j = 1; j <= net.count(); ++j)
            EXPECT_EQ(net.weights->get(i, j), allowed(2, 3, 2, i, j) ? 100.0 * i + j : 0.0)
                << i << "," << j;
    EXPECT_EQ(neterror, 0);
}

// Expected weights after shake(x) or a reset with the generator seeded at seed:
// one draw per element, row by row.
std::vector<double> drawnweights(const backpropnet& net, std::uint64_t seed, bool shaking, double x)
{
    // The old grid is read before seeding, so the prediction holds whatever state the weights were
    // in.
    const std::vector<double> before = weightsof(net);
    seed_random(seed);
    const int n = net.count();
    std::vector<double> w(before.size());
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            // k follows weightsof's row-major layout.
            const std::size_t k = static_cast<std::size_t>((i - 1) * n + (j - 1));
            // One draw for each cell in row order, allowed or not: a disallowed cell uses up its
            // draw and is then zeroed, which is why shake(0) still advances the generator by count
            // squared.
            const double r = random_0_to_999();
            // a maps a draw 0..999 onto steps of 2x / 1000, so r * a - x runs from -x up to x - 2x
            // / 1000; for x = 0.5, r = 0 gives -0.5 and r = 999 gives 0.499.
            const double a = (2.0 * x) / 1000.0;
            // A shake adds the draw to the old weight; a reset discards it.
            const double value = shaking ? before[k] + r * a - x : r * a - x;
            w[k] = allowed(net.ninput, net.nhidden, net.noutput, i, j) ? value : 0.0;
        }
    return w;
}

TEST_F(BackpropNet, ShakeMovesEachAllowedWeightByItsOwnDrawThenMasks)
{
    for (const double x : {0.5, 1.0, 3.0}) {
        backpropnet net(3, 4, 2, 0.5, 0.5);
        // A first shake makes the weights uneven, so a shake that ignored the old values would
        // fail the comparison.
        net.shake(0.1); // start from uneven weights
        const std::vector<double> expected = drawnweights(net, 77, true, x);
        // drawnweights seeded the generator itself, so it is seeded to 77 again for the real call.
        seed_random(77);
        net.shake(x);
        EXPECT_EQ(weightsof(net), expected) << x;
    }
}

TEST_F(BackpropNet, ShakeZeroKeepsTheWeightsButDrawsNSquaredNumbers)
{
    backpropnet net(2, 2, 1, 0.5, 0.5);
    const std::vector<double> before = weightsof(net);
    seed_random(12345);
    // shake(0) adds r * 0 - 0 to each weight, leaving them unchanged, but still draws once per
    // cell: six neurons give 36 draws.
    net.shake(0.0);
    EXPECT_EQ(weightsof(net), before);
    // next must equal the 37th draw from the same seed, the one right after the 36 that shake
    // used.
    const int next = random_0_to_999();

    seed_random(12345);
    for (int k = 0; k < 36; ++k)
        random_0_to_999();
    EXPECT_EQ(next, random_0_to_999());
}

TEST_F(BackpropNet, ResetweightsDrawsAFreshGridAndKeepsLastchange)
{
    backpropnet net(2, 3, 2, 0.5, 0.5);
    // A nonzero entry that resetweights must not touch.
    net.lastchange->put(1, 3, 0.125);
    const std::vector<double> expected = drawnweights(net, 99, false, 0.5);
    seed_random(99);
    // resetweights must match a fresh draw with x = 0.5 for every allowed weight.
    net.resetweights();
    EXPECT_EQ(weightsof(net), expected);
    std::set<double> seen;
    for (std::int16_t i = 1; i <= net.count(); ++i)
        for (std::int16_t j = 1; j <= net.count(); ++j)
            if (allowed(2, 3, 2, i, j)) {
                const double w = net.weights->get(i, j);
                EXPECT_GE(w, -0.5);
                EXPECT_LE(w, 0.499 + 1e-12);
                seen.insert(w);
            }
    EXPECT_GT(seen.size(), 10u); // the 18 allowed weights were not all drawn alike
    EXPECT_EQ(net.lastchange->get(1, 3), 0.125);
    EXPECT_EQ(neterror, 0);
}

struct badcounts {
    std::int16_t ninput, nhidden, noutput;
};

// Parameterised over counts that construction must refuse.
class BackpropNetBadCounts : public BackpropNet, public ::testing::WithParamInterface<badcounts> {};

// Counts that make no network record 4 and leave an empty one that every
// operation leaves alone.
TEST_P(BackpropNetBadCounts, GiveCode4AndAnEmptyNetwork)
{
    const badcounts c = GetParam();
    backpropnet net(c.ninput, c.nhidden, c.noutput, 0.5, 0.5);
    EXPECT_EQ(neterror, 4);
    EXPECT_EQ(net.count(), 0);
    EXPECT_EQ(net.weights, nullptr);
    EXPECT_EQ(net.lastchange, nullptr);
    EXPECT_FALSE(net.has_standard_shape());

    // Cleared so that the check below sees only codes recorded by the calls on the empty network.
    neterror = 0;
    // A one-element vector is enough: the network has no neurons, so none of the calls below reads
    // it.
    dynavec v(1);
    net.run(v);
    net.learn(v);
    net.update();
    net.shake(1.0);
    net.resetweights();
    net.maskweights();
    EXPECT_EQ(neterror, 0);
    EXPECT_EQ(vecerror, 0);
}

// A zero count in each position, a negative input count, and two large combinations, all of which
// must be refused with code 4.
INSTANTIATE_TEST_SUITE_P(Counts, BackpropNetBadCounts,
                         ::testing::Values(badcounts{0, 2, 1}, badcounts{2, 0, 1},
                                           badcounts{2, 2, 0}, badcounts{-1, 2, 1},
                                           badcounts{16000, 16000, 1}, badcounts{16378, 1, 1}));

// Memory runs out at each allocation of the constructor in turn: the code is
// 12 (neurons, matrices) or 13 (a field), the network has not its standard
// shape, and running it does nothing harmful.
TEST_F(BackpropNet, ConstructionOutOfMemoryRecordsTheCodeAndLeavesAnUnusableNetwork)
{
    std::set<int> codes;
    int failures = 0;
    // allowed is how many allocations may succeed before the limit fails the next one; raising it
    // by one each round moves the failure through every allocation of the constructor until
    // construction succeeds and the loop breaks.
    for (long allowed = 0;; ++allowed) {
        neterror = 0;
        // The optional keeps the network alive past the limit's block, so it is built under the
        // limit and used without it.
        std::optional<backpropnet> net;
        {
            allocation_limit limit(allowed);
            net.emplace(2, 2, 1, 0.5, 0.5);
        }
        if (neterror == 0) {
            EXPECT_TRUE(net->has_standard_shape());
            break;
        }
        ++failures;
        codes.insert(neterror);
        EXPECT_TRUE(neterror == 12 || neterror == 13) << allowed << ": " << neterror;
        EXPECT_FALSE(net->has_standard_shape()) << allowed;
        // Correctly sized vectors for a 2-2-1 network; the test only requires that running,
        // learning, updating and shaking the partial network do nothing harmful.
        dynavec input(2);
        dynavec errors(1);
        net->run(input);
        net->learn(errors);
        net->update();
        net->shake(0.5);
    }
    // More than ten failing allocations, and both codes among them.
    EXPECT_GT(failures, 10);
    EXPECT_EQ(codes, (std::set<int>{12, 13}));
}

// A network reader's road: an unfilled network, filled part by part, has the
// standard shape once every part is there.
TEST_F(BackpropNet, UnfilledNetworkHasTheStandardShapeOnceFilled)
{
    // The tag constructor gives an empty network whose limit() reports the 6 passed in.
    backpropnet net(unfilled_network{}, 6, 1);
    EXPECT_EQ(net.count(), 0);
    EXPECT_EQ(net.limit(), 6);
    EXPECT_FALSE(net.has_standard_shape());

    // Neurons in constructor order with the constructor's signals: two inputs, two hidden, one
    // output, then the offset.
    for (std::uint8_t s : {0, 0, 5, 5, 5, 7})
        net.append(std::make_unique<neuron>(s));
    net.weights = std::make_unique<dynamat>(6, 6);
    net.fieldlist = std::make_unique<fieldlist>(3, 1);
    net.ninput = 2;
    net.nhidden = 2;
    net.noutput = 1;
    // addfield takes the first and last neuron of the field and sets the pointer passed by
    // reference; the fields go in the same order the constructor uses.
    net.addfield(1, 2, net.infield);
    net.addfield(3, 4, net.hiddenfield);
    net.addfield(5, 5, net.outfield);
    net.addfield(6, 6, net.offsetfield);
    EXPECT_FALSE(net.has_standard_shape()); // no lastchange yet
    net.lastchange = std::make_unique<dynamat>(6, 6);
    EXPECT_TRUE(net.has_standard_shape());
    EXPECT_EQ(neterror, 0);

    // It runs like a constructed one.
    backpropnet built(2, 2, 1, 0.5, 0.5);
    // Copying the built network's weights leaves structure as the only difference.
    for (std::int16_t i = 1; i <= 6; ++i)
        for (std::int16_t j = 1; j <= 6; ++j)
            net.weights->put(i, j, built.weights->get(i, j));
    // Set by hand as the constructor does, so the first run publishes 1 as the offset neuron's
    // output.
    net.neuron_at(6).newoutput = 1.0;
    dynavec input(2);
    input.put(1, 0.25);
    net.run(input);
    built.run(input);
    // Exact equality: the filled network must compute the same bits as the constructed one.
    EXPECT_EQ(net.neuron_at(5).output, built.neuron_at(5).output);
}

// Each way a stored network can differ from the constructor's shape.
TEST_F(BackpropNet, HasstandardshapeRefusesEveryOtherShape)
{
    // Each case changes one thing on a freshly built 2-4-2 network, so a false result can come
    // only from that change.
    const struct {
        const char* what;
        void (*change)(backpropnet&);
    } cases[] = {
        {"signal 9", [](backpropnet& n) { n.neuron_at(3).setsignal(9); }},
        {"signal without its functions", [](backpropnet& n) { n.neuron_at(3).signal = 2; }},
        {"null neuron", [](backpropnet& n) { n.at(2).reset(); }},
        {"hiddenfield elsewhere", [](backpropnet& n) { n.hiddenfield = n.outfield; }},
        {"offsetfield missing", [](backpropnet& n) { n.offsetfield = nullptr; }},
        {"infield elsewhere", [](backpropnet& n) { n.infield = n.fieldlist->at(3).get(); }},
        {"fifth field",
         [](backpropnet& n) {
             // The added fifth field goes to a null out-pointer; what fails is the count of four
             // fields.
             neuronfield* f = nullptr;
             n.addfield(1, 1, f);
         }},
        {"fields swapped",
         [](backpropnet& n) {
             // Moving the input field behind the hidden one keeps all four fields but breaks their
             // order.
             auto first = n.fieldlist->remove_at(0);
             n.fieldlist->insert(1, std::move(first));
         }},
        {"neuron twice in a field", [](backpropnet& n) { n.infield->at(1) = n.infield->at(0); }},
        {"field one short", [](backpropnet& n) { n.outfield->remove_at(1); }},
        {"counts disagree", [](backpropnet& n) { n.nhidden = 3; }},
        {"zero count",
         [](backpropnet& n) {
             // nhidden was already 4 here, so only the zero input count differs.
             n.ninput = 0;
             n.nhidden = 4;
         }},
        {"no lastchange", [](backpropnet& n) { n.lastchange.reset(); }},
        {"no weights", [](backpropnet& n) { n.weights.reset(); }},
        {"weights short of a column", [](backpropnet& n) { n.weights->deletecol(1); }},
        {"lastchange short of a row",
         [](backpropnet& n) { n.lastchange = std::make_unique<dynamat>(8, 9); }},
        {"a weight row too long", [](backpropnet& n) { n.weights->row(4).append(0.0); }},
        {"no fieldlist", [](backpropnet& n) { n.fieldlist.reset(); }},
    };
    for (const auto& c : cases) {
        backpropnet net(2, 4, 2, 0.5, 0.5);
        ASSERT_TRUE(net.has_standard_shape());
        c.change(net);
        EXPECT_FALSE(net.has_standard_shape()) << c.what;
    }
}

} // namespace
