/*
 * Tests how a neuralnet is created. It covers the default parts a neuron count gives and the empty
 * network left by a count of zero or below. It covers the empty network and code 12 left when any
 * allocation of creation fails, and getneuron's 1-based lookup with code 2 on a miss. It also
 * builds a network by hand from the unfilled constructor, as a reader does, and runs it.
 */
#include "core/neuralnet.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "neuralnet_fixture.hpp"

#include "core/neterror.hpp"
#include "support/allocation_control.hpp"

namespace {

TEST_F(NeuralNet, CreateMakesNeuronsMatrixAndEmptyFieldlist)
{
    // A successful creation leaves a pending code untouched.
    neterror = 5;
    neuralnet net(3);
    EXPECT_EQ(neterror, 5);
    EXPECT_EQ(net.count(), 3);
    EXPECT_EQ(net.limit(), 3);
    EXPECT_EQ(net.delta(), 1);
    for (const auto& m : net) {
        EXPECT_EQ(m->signal, 0);
        EXPECT_EQ(m->transfer, transfer::linear);
        EXPECT_EQ(m->gain, 1.0);
        EXPECT_EQ(m->activation, 0.0);
        EXPECT_EQ(m->newoutput, 0.0);
        EXPECT_EQ(m->output, 0.0);
    }
    ASSERT_NE(net.weights, nullptr);
    ASSERT_EQ(net.weights->nrows(), 3);
    ASSERT_EQ(net.weights->ncols(), 3);
    // Every weight starts at 0.01, and the fieldlist starts empty with its limit equal to the
    // neuron count, 3, and delta 1.
    for (std::int16_t i = 1; i <= 3; ++i)
        for (std::int16_t j = 1; j <= 3; ++j)
            EXPECT_EQ(net.weights->get(i, j), 0.01);
    ASSERT_NE(net.fieldlist, nullptr);
    EXPECT_EQ(net.fieldlist->count(), 0);
    EXPECT_EQ(net.fieldlist->limit(), 3);
    EXPECT_EQ(net.fieldlist->delta(), 1);
    EXPECT_EQ(net.infield, nullptr);
    EXPECT_EQ(net.outfield, nullptr);
}

TEST_F(NeuralNet, CreateWithNoNeuronsGivesAnEmptyNetworkWithoutParts)
{
    // A negative count is treated like zero; update on such a network sets no code even though it
    // has no matrix.
    for (std::int16_t n : {0, -4}) {
        neuralnet net(n);
        EXPECT_EQ(net.count(), 0);
        EXPECT_EQ(net.limit(), 0);
        EXPECT_EQ(net.weights, nullptr);
        EXPECT_EQ(net.fieldlist, nullptr);
        net.update();
    }
    EXPECT_EQ(neterror, 0);
}

// Memory runs out at every allocation of create in turn: first the neurons,
// then the matrix, then the fieldlist.
TEST_F(NeuralNet, CreateOutOfMemoryGivesAnEmptyNetworkAndCode12)
{
    int failures = 0;
    // Each pass lets one more allocation succeed, so creation fails once at each of its
    // allocations in turn until a pass completes.
    for (long allowed = 0;; ++allowed) {
        neterror = 0;
        std::optional<neuralnet> net;
        {
            // The limit ends with this block, so the checks below and gtest's own allocations are
            // not counted against it.
            allocation_limit limit(allowed);
            net.emplace(3);
        }
        if (neterror == 0) {
            EXPECT_EQ(net->count(), 3);
            EXPECT_NE(net->weights, nullptr);
            EXPECT_NE(net->fieldlist, nullptr);
            break;
        }
        ++failures;
        EXPECT_EQ(neterror, 12) << allowed;
        EXPECT_EQ(net->count(), 0) << allowed;
        // A failed creation keeps the requested limit of 3 but has count 0 and neither a matrix
        // nor a fieldlist.
        EXPECT_EQ(net->limit(), 3) << allowed;
        EXPECT_EQ(net->weights, nullptr) << allowed;
        EXPECT_EQ(net->fieldlist, nullptr) << allowed;
    }
    // The neuron storage and three neurons alone take four allocations.
    EXPECT_GT(failures, 4);
}

struct getneuron_case {
    std::int16_t i;
    std::int16_t expected; // neuron number, 0 for none
    std::int16_t code;
};

void PrintTo(const getneuron_case& c, std::ostream* os) { *os << "getneuron(" << c.i << ")"; }

class GetNeuron : public NeuralNet, public ::testing::WithParamInterface<getneuron_case> {};

TEST_P(GetNeuron, GivesNeuronIOrNoneAndCode2)
{
    const getneuron_case& c = GetParam();
    neuralnet net(3);
    // Pointing m at a sentinel first shows that a failed getneuron overwrites m with nullptr
    // instead of leaving it.
    neuron sentinel;
    neuron* m = &sentinel;
    net.getneuron(c.i, m);
    // Neuron number k is at(k - 1): at counts from 0, while getneuron counts from 1.
    EXPECT_EQ(m, c.expected ? net.at(static_cast<std::int16_t>(c.expected - 1)).get() : nullptr);
    EXPECT_EQ(neterror, c.code);
}

INSTANTIATE_TEST_SUITE_P(Table, GetNeuron,
                         ::testing::Values(getneuron_case{1, 1, 0}, getneuron_case{3, 3, 0},
                                           getneuron_case{0, 0, 2}, getneuron_case{4, 0, 2},
                                           getneuron_case{-1, 0, 2}));

// What a network reader does: an unfilled network with the stored limit and
// delta, its neurons appended, then the parts set.
TEST_F(NeuralNet, AReaderFillsAnUnfilledNetwork)
{
    // The unfilled constructor records limit 2 and delta 1 but makes no neurons, matrix or
    // fieldlist.
    neuralnet net(unfilled_network{}, 2, 1);
    EXPECT_EQ(net.count(), 0);
    EXPECT_EQ(net.weights, nullptr);
    EXPECT_EQ(net.fieldlist, nullptr);
    net.append(std::make_unique<neuron>(0, 0.0, 0.0));
    // As the check on neuron 2's newoutput shows, signal 5 gives this neuron the sigmoid transfer.
    net.append(std::make_unique<neuron>(5, 0.0, 0.0));
    net.weights = std::make_unique<dynamat>(2, 2);
    net.weights->put(1, 2, 2.0);
    net.fieldlist = std::make_unique<fieldlist>(1, 1);
    auto in = std::make_unique<neuronfield>(1, 1);
    in->append(&net.neuron_at(1));
    // The raw pointer is taken before ownership moves into the fieldlist; infield refers to the
    // fieldlist's entry.
    net.infield = in.get();
    net.fieldlist->append(std::move(in));

    EXPECT_EQ(net.limit(), 2);
    EXPECT_EQ(net.delta(), 1);
    EXPECT_EQ(net.neuron_index(&net.neuron_at(2)), 2);
    dynavec data(1);
    data.put(1, 0.0);
    // The data holds one value for infield's single neuron, so the lengths match and no code 8 is
    // set.
    net.setfielddata(net.infield, data);
    // infield is in the fieldlist, so connect does not set code 9.
    net.connect(net.infield, 0.0); // in the fieldlist
    EXPECT_EQ(neterror, 0);
    net.neuron_at(1).output = 1.0;
    net.propagate();
    // Neuron 1's output is 1.0 and neuron 2's is 0.0, so the 2.0 stored at (1, 2) gives neuron 2
    // an activation of 2.0 * 1.0.
    EXPECT_EQ(net.neuron_at(2).activation, 2.0);
    EXPECT_EQ(net.neuron_at(2).newoutput, transfer::sigmoid(2.0));
}

} // namespace
