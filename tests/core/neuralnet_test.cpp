/*
 * Tests the neuralnet class as a whole: construction with and without enough memory, neuron
 * lookup, fields and the operations on them, the weight patterns written by connect, disconnect
 * and randomize, propagate and update, and filling an unfilled network step by step. Failures are
 * reported through the neterror and vecerror codes, and each test compares them with exact values.
 * Many expectations rest on the default weight of 0.01 that construction gives every cell.
 * Out-of-memory paths are driven by allocation_limit: the number of allowed allocations rises by
 * one until the call succeeds, so every allocation gets its turn to fail.
 */
#include "core/neuralnet.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/clean_error_codes.hpp"

#include "core/neterror.hpp"
#include "core/random.hpp"
#include "support/allocation_control.hpp"
#include "vectors/vecerror.hpp"

namespace {

// Every weight, row by row, and every neuron's values: what "nothing changed" means.
struct netstate {
    // Row by row with 1-based indices, so two snapshots line up weight for weight.
    std::vector<double> weights;
    std::vector<std::vector<double>> neurons;
    // Transfer then derivative for each neuron, so swapped functions show even when every number
    // matches.
    std::vector<transfer_function> functions;
    // Fieldlist size only, enough to catch a field appended by a call that should have failed.
    int fields = 0;
    // Defaulted, so it compares members in turn and vectors element by element, with exact double
    // equality.
    bool operator==(const netstate&) const = default;
};

netstate snapshot(neuralnet& net)
{
    netstate s;
    for (std::int16_t i = 1; i <= net.weights->nrows(); ++i)
        for (std::int16_t j = 1; j <= net.weights->ncols(); ++j)
            s.weights.push_back(net.weights->get(i, j));
    for (const auto& m : net) {
        // signal becomes a double so the neuron's seven values share one vector.
        s.neurons.push_back({double(m->signal), m->gain, m->activation, m->newoutput, m->output,
                             m->delta, m->prevdelta});
        s.functions.push_back(m->transfer);
        s.functions.push_back(m->derivative);
    }
    s.fields = net.fieldlist->count();
    return s;
}

// Covers the full count-by-count matrix with 1-based indices.
void setallweights(neuralnet& net, double x)
{
    for (std::int16_t i = 1; i <= net.count(); ++i)
        for (std::int16_t j = 1; j <= net.count(); ++j)
            net.weights->put(i, j, x);
}

class NeuralNet : public clean_error_codes {};

TEST_F(NeuralNet, CreateMakesNeuronsMatrixAndEmptyFieldlist)
{
    // Set beforehand, so the check shows that a successful construction leaves neterror as it
    // found it.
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
    // Every cell starts at 0.01, the value other tests read as untouched.
    for (std::int16_t i = 1; i <= 3; ++i)
        for (std::int16_t j = 1; j <= 3; ++j)
            EXPECT_EQ(net.weights->get(i, j), 0.01);
    ASSERT_NE(net.fieldlist, nullptr);
    EXPECT_EQ(net.fieldlist->count(), 0);
    // The fieldlist starts empty, with limit equal to the neuron count and delta 1.
    EXPECT_EQ(net.fieldlist->limit(), 3);
    EXPECT_EQ(net.fieldlist->delta(), 1);
    EXPECT_EQ(net.infield, nullptr);
    EXPECT_EQ(net.outfield, nullptr);
}

TEST_F(NeuralNet, CreateWithNoNeuronsGivesAnEmptyNetworkWithoutParts)
{
    // Zero and negative counts both give an empty network with no matrix and no fieldlist, and
    // update on it must run without setting an error.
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
    for (long allowed = 0;; ++allowed) {
        neterror = 0;
        // Declared inside the loop so each attempt builds a new network, and emplaced inside the
        // limit's scope so that only its own allocations count.
        std::optional<neuralnet> net;
        {
            allocation_limit limit(allowed);
            net.emplace(3);
        }
        // The first success ends the loop; a complete network has its 3 neurons, a matrix and a
        // fieldlist.
        if (neterror == 0) {
            EXPECT_EQ(net->count(), 3);
            EXPECT_NE(net->weights, nullptr);
            EXPECT_NE(net->fieldlist, nullptr);
            break;
        }
        ++failures;
        // Whichever allocation failed, construction reports 12 and leaves an empty network that
        // keeps limit 3 but has neither matrix nor fieldlist.
        EXPECT_EQ(neterror, 12) << allowed;
        EXPECT_EQ(net->count(), 0) << allowed;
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
    // m starts at a local neuron, so the check shows getneuron overwrites it, with null on
    // failure, unlike addfield, which leaves its out parameter.
    neuron sentinel;
    neuron* m = &sentinel;
    net.getneuron(c.i, m);
    // getneuron counts from 1 and at from 0, so neuron i is at(i - 1).
    EXPECT_EQ(m, c.expected ? net.at(static_cast<std::int16_t>(c.expected - 1)).get() : nullptr);
    EXPECT_EQ(neterror, c.code);
}

// Valid indices are 1 to 3; 0, 4 and -1 each give null and code 2.
INSTANTIATE_TEST_SUITE_P(Table, GetNeuron,
                         ::testing::Values(getneuron_case{1, 1, 0}, getneuron_case{3, 3, 0},
                                           getneuron_case{0, 0, 2}, getneuron_case{4, 0, 2},
                                           getneuron_case{-1, 0, 2}));

struct addfield_case {
    std::int16_t first;
    std::int16_t last;
};

// Google Test uses this to name the case in its output.
void PrintTo(const addfield_case& c, std::ostream* os)
{
    *os << "addfield(" << c.first << ", " << c.last << ")";
}

class AddFieldOutOfRange : public NeuralNet, public ::testing::WithParamInterface<addfield_case> {};

TEST_P(AddFieldOutOfRange, GivesCode4AndLeavesTheResult)
{
    // Three neurons: a range passes only when 1 <= first <= last <= 3.
    neuralnet net(3);
    neuronfield unrelated(1, 1);
    // The out parameter must still point here after a refused range.
    neuronfield* field = &unrelated;
    net.addfield(GetParam().first, GetParam().last, field);
    EXPECT_EQ(neterror, 4);
    EXPECT_EQ(field, &unrelated);
    EXPECT_EQ(net.fieldlist->count(), 0);
}

// 259 and 257 would pass as 3 and 1 if the range were checked on bytes.
INSTANTIATE_TEST_SUITE_P(Table, AddFieldOutOfRange,
                         ::testing::Values(addfield_case{2, 1}, addfield_case{0, 2},
                                           addfield_case{1, 4}, addfield_case{-1, 2},
                                           addfield_case{1, 259}, addfield_case{257, 257},
                                           addfield_case{-32768, 2}));

TEST_F(NeuralNet, AddFieldAppendsAFieldOfTheRange)
{
    neuralnet net(4);
    neuronfield* middle = nullptr;
    // Range 2..4 gives 3 neurons with limit 3 and delta 1.
    net.addfield(2, 4, middle);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->count(), 3);
    EXPECT_EQ(middle->limit(), 3);
    EXPECT_EQ(middle->delta(), 1);
    for (std::int16_t k = 0; k < 3; ++k)
        EXPECT_EQ(middle->at(k), &net.neuron_at(k + 2));

    neuronfield* single = nullptr;
    net.addfield(4, 4, single);
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single->count(), 1);
    EXPECT_EQ(single->at(0), &net.neuron_at(4));
    EXPECT_EQ(net.fieldlist->count(), 2);
    // Fields appear in the fieldlist in the order added, and its entries are the objects the out
    // parameters point at.
    EXPECT_EQ(net.fieldlist->at(0).get(), middle);
    EXPECT_EQ(net.fieldlist->at(1).get(), single);
    EXPECT_EQ(neterror, 0);
}

// Memory runs out at each allocation of addfield and makeinputfield in turn.
TEST_F(NeuralNet, FieldsOutOfMemoryGiveCode13AndNoField)
{
    using maker = std::function<void(neuralnet&, neuronfield*&)>;
    const maker makers[] = {
        [](neuralnet& net, neuronfield*& f) { net.addfield(1, 2, f); },
        [](neuralnet& net, neuronfield*& f) { net.makeinputfield(&net.neuron_at(1), 0.0, f); },
    };
    for (const maker& make : makers) {
        // Built before any limit and reused across attempts, so a partial field left by a failure
        // would break the count of 1 on success.
        neuralnet net(3);
        for (long allowed = 0;; ++allowed) {
            neterror = 0;
            neuronfield* field = nullptr;
            {
                // Only the field call runs under the limit; the checks run after it ends.
                allocation_limit limit(allowed);
                make(net, field);
            }
            if (neterror == 0) {
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(net.fieldlist->count(), 1);
                EXPECT_GT(allowed, 1); // at least the field and its first neuron failed
                break;
            }
            EXPECT_EQ(neterror, 13) << allowed;
            EXPECT_EQ(field, nullptr) << allowed;
            // A failed call rolls back fully: no field in the list and a null out parameter.
            EXPECT_EQ(net.fieldlist->count(), 0) << allowed;
        }
    }
}

// A network with fields a = {1, 2} and b = {3, 4} in its fieldlist, and a
// field with the same neurons as a that is not in it.
class FieldOperations : public NeuralNet {
protected:
    void SetUp() override
    {
        // The base SetUp runs first.
        NeuralNet::SetUp();
        net.addfield(1, 2, a);
        net.addfield(3, 4, b);
        // stray is never listed, so calls that want a listed field refuse it although its neurons
        // match a.
        stray.append(&net.neuron_at(1));
        stray.append(&net.neuron_at(2));
        for (std::int16_t i = 1; i <= 4; ++i) {
            // Neuron i ends with activation and output 0.25 * i, e.g. output 0.5 for neuron 2, so
            // later checks can tell which neurons changed.
            net.neuron_at(i).fire(0.25 * i);
            net.neuron_at(i).publish();
        }
    }
    neuralnet net{4};
    neuronfield* a = nullptr;
    neuronfield* b = nullptr;
    neuronfield stray{2, 1};
};

struct failure_case {
    const char* call;
    std::int16_t code;
    // Receives the network, field a and the unlisted field.
    std::function<void(neuralnet&, neuronfield* a, neuronfield* stray)> run;
};

void PrintTo(const failure_case& c, std::ostream* os) { *os << c.call; }

class FailingFieldOperation : public FieldOperations,
                              public ::testing::WithParamInterface<failure_case> {};

TEST_P(FailingFieldOperation, RecordsItsCodeAndChangesNothing)
{
    const failure_case& c = GetParam();
    const netstate before = snapshot(net);
    c.run(net, a, &stray);
    EXPECT_EQ(neterror, c.code) << c.call;
    // vecerror 0 shows the refused call never reached the matrix.
    EXPECT_EQ(vecerror, 0) << c.call;
    EXPECT_TRUE(snapshot(net) == before) << c.call;
}

// setfieldsignal refuses with 11, connect and disconnect with 9, the two-field calls with 10 if
// either side is unlisted, setfielddata with 8 on null or a length other than 2, and
// makeinputfield with 7 when nothing qualifies.
const failure_case failure_cases[] = {
    {"setfieldsignal(stray)", 11,
     [](neuralnet& n, neuronfield*, neuronfield* s) { n.setfieldsignal(s, 5); }},
    {"setfieldsignal(null)", 11,
     [](neuralnet& n, neuronfield*, neuronfield*) { n.setfieldsignal(nullptr, 5); }},
    {"connect(stray)", 9, [](neuralnet& n, neuronfield*, neuronfield* s) { n.connect(s, 0.5); }},
    {"disconnect(stray)", 9, [](neuralnet& n, neuronfield*, neuronfield* s) { n.disconnect(s); }},
    {"connect(null)", 9, [](neuralnet& n, neuronfield*, neuronfield*) { n.connect(nullptr, 0.5); }},
    {"connectbetween(stray, a)", 10,
     [](neuralnet& n, neuronfield* a, neuronfield* s) { n.connectbetween(s, a, 0.5); }},
    {"connectbetween(a, stray)", 10,
     [](neuralnet& n, neuronfield* a, neuronfield* s) { n.connectbetween(a, s, 0.5); }},
    {"disconnectbetween(a, stray)", 10,
     [](neuralnet& n, neuronfield* a, neuronfield* s) { n.disconnectbetween(a, s); }},
    {"disconnectbetween(stray, a)", 10,
     [](neuralnet& n, neuronfield* a, neuronfield* s) { n.disconnectbetween(s, a); }},
    {"setfielddata(a, 3 elements)", 8,
     [](neuralnet& n, neuronfield* a, neuronfield*) { n.setfielddata(a, dynavec(3)); }},
    {"setfielddata(a, 1 element)", 8,
     [](neuralnet& n, neuronfield* a, neuronfield*) { n.setfielddata(a, dynavec(1)); }},
    {"setfielddata(null)", 8,
     [](neuralnet& n, neuronfield*, neuronfield*) { n.setfielddata(nullptr, dynavec(2)); }},
    {"makeinputfield above every weight", 7,
     [](neuralnet& n, neuronfield* a, neuronfield*) {
         // Starts non-null so the check shows a failing makeinputfield clears its out parameter.
         neuronfield* f = a;
         // All weights are 0.01, just under this threshold, so no neuron qualifies for neuron 2.
         n.makeinputfield(&n.neuron_at(2), 0.010000001, f);
         EXPECT_EQ(f, nullptr);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, FailingFieldOperation, ::testing::ValuesIn(failure_cases));

TEST_F(FieldOperations, SetfieldsignalSetsEveryNeuronOfTheField)
{
    // Only neurons 3 and 4 take signal 5 and, with it, sigmoid and dsigmoidfast; the rest keep
    // linear and one.
    net.setfieldsignal(b, 5);
    for (std::int16_t i = 1; i <= 4; ++i) {
        const neuron& m = net.neuron_at(i);
        EXPECT_EQ(m.signal, i >= 3 ? 5 : 0) << i;
        EXPECT_EQ(m.transfer, i >= 3 ? transfer::sigmoid : transfer::linear) << i;
        EXPECT_EQ(m.derivative, i >= 3 ? transfer::dsigmoidfast : transfer::one) << i;
    }
    EXPECT_EQ(neterror, 0);
}

TEST_F(FieldOperations, SetfielddataFiresInFieldOrderWithoutConsultingTheFieldlist)
{
    dynavec data(2);
    data.put(1, 1.5);
    data.put(2, -2.0);
    // The unlisted field is accepted here; element k fires slot k, so neuron 1 gets 1.5 and neuron
    // 2 gets -2.0.
    net.setfielddata(&stray, data);
    EXPECT_EQ(net.neuron_at(1).activation, 1.5);
    EXPECT_EQ(net.neuron_at(2).activation, -2.0);
    EXPECT_EQ(net.neuron_at(2).newoutput, -2.0);
    EXPECT_EQ(net.neuron_at(2).output, 0.5); // published before, unchanged
    // Outside the field, neuron 3 keeps 0.75.
    EXPECT_EQ(net.neuron_at(3).activation, 0.75);
    EXPECT_EQ(neterror, 0);
}

TEST_F(FieldOperations, SetfielddataGivesATwiceListedNeuronItsFirstElement)
{
    b->append(&net.neuron_at(3)); // b = {3, 4, 3}
    dynavec data(3);
    data.put(1, 10.0);
    data.put(2, 20.0);
    data.put(3, 30.0);
    net.setfielddata(b, data);
    // Neuron 3 fills slots 1 and 3 but keeps 10, so the later 30 does not replace it.
    EXPECT_EQ(net.neuron_at(3).activation, 10.0);
    EXPECT_EQ(net.neuron_at(4).activation, 20.0);
}

struct pattern_case {
    const char* call;
    std::function<void(neuralnet&)> run;
    // Each pair is a matrix (row, column).
    std::set<std::pair<int, int>> cells; // (sending, receiving), 1-based
    double value;
};

void PrintTo(const pattern_case& c, std::ostream* os) { *os << c.call; }

// Adds a listed field of neurons first..last and returns it, null when addfield refuses the range.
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
            // Every cell the case doesn't list must keep 0.01, so a call writing one cell too many
            // fails.
            const double expected = c.cells.count({i, j}) ? c.value : 0.01;
            EXPECT_EQ(net.weights->get(std::int16_t(i), std::int16_t(j)), expected)
                << c.call << " (" << i << ", " << j << ")";
        }
    EXPECT_EQ(neterror, 0);
    EXPECT_EQ(vecerror, 0);
}

// connect and disconnect write every ordered pair inside the field, self pairs included, so 2
// neurons give 4 cells; connectbetween and disconnectbetween write only rows of the first field
// into columns of the second; disconnectself zeroes the diagonal.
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
         neuronfield* f = field_of(n, 4, 4);
         // A field need not be a consecutive range: here {4, 1} is built by appending.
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
    // The field is now {1, 2, outsider}; only pairs among neurons 1 and 2 land in the matrix, and
    // neuron 3's row and column stay 0.01.
    f->append(&outsider);
    net.connect(f, 0.5);
    EXPECT_EQ(vecerror, 8); // the last refused write was a row 0
    EXPECT_EQ(neterror, 0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(net.weights->get(std::int16_t(i), std::int16_t(j)),
                      i <= 2 && j <= 2 ? 0.5 : 0.01);
}

// The weights r * step - x row by row, r drawn in the same order.
TEST_F(NeuralNet, RandomizeDrawsEveryWeightRowByRowOnTheGrid)
{
    for (double x : {0.5, 1.5}) {
        neuralnet net(5);
        seed_random(2024);
        // Seeding the same value before randomize and before the replay makes r the same draws in
        // the same order.
        net.randomize(x);
        seed_random(2024);
        // x = 0.5 gives step 0.001; x = 1.5 gives step 0.003.
        const double step = (2.0 * x) / 1000.0;
        for (std::int16_t i = 1; i <= 5; ++i)
            for (std::int16_t j = 1; j <= 5; ++j) {
                const int r = random_0_to_999();
                const double w = net.weights->get(i, j);
                // With r from 0 to 999, x = 0.5 gives -0.5 at r = 0 and 0.499 at r = 999.
                EXPECT_EQ(w, r * step - x) << i << ", " << j;
                EXPECT_GE(w, -x);
                // The 1e-12 slack absorbs rounding in r * step - x.
                EXPECT_LE(w, x - step + 1e-12);
            }
    }
    EXPECT_EQ(neterror, 0);
}

TEST_F(NeuralNet, RandomizeHalfCoversTheGridFromMinusHalfTo0499)
{
    // 60 by 60 gives 3600 draws, enough to reach both ends of the 1000-point grid.
    neuralnet net(60);
    seed_random(99);
    net.randomize(0.5);
    std::set<long> steps; // weight + 0.5 in thousandths
    for (std::int16_t i = 1; i <= 60; ++i)
        for (std::int16_t j = 1; j <= 60; ++j) {
            const double w = net.weights->get(i, j);
            // Rounding to nearest recovers r, since (w + 0.5) * 1000 may miss an integer by
            // rounding.
            const long k = std::lround((w + 0.5) * 1000.0);
            ASSERT_GE(k, 0);
            ASSERT_LE(k, 999);
            // Exact equality with k * 0.001 - 0.5 shows w lies on the grid itself.
            ASSERT_EQ(w, k * 0.001 - 0.5);
            steps.insert(k);
        }
    EXPECT_TRUE(steps.count(0) && steps.count(999)); // -0.5 and 0.499 both reached
    EXPECT_GT(steps.size(), 900u);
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
    neuralnet net(2);
    // Zeroing every weight leaves neuron 1 as neuron 2's only input: activation is weight * 3, or
    // 0 below the threshold, and exactly 1e-9 counts.
    setallweights(net, 0.0);
    net.weights->put(1, 2, GetParam().weight);
    net.neuron_at(1).output = 3.0;
    net.neuron_at(2).output = 7.0;
    net.propagate();
    EXPECT_EQ(net.neuron_at(2).activation, GetParam().expected);
    EXPECT_EQ(net.neuron_at(2).newoutput, GetParam().expected);
    // propagate leaves output alone.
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
    // Fixed seed, so all 20 rounds repeat exactly.
    seed_random(5);
    for (int round = 0; round < 20; ++round) {
        const std::int16_t n = 9;
        neuralnet net(n);
        // Values spread from about -3.65 to 3.64.
        auto uniform = [] { return (random_0_to_999() - 500) / 137.0; };
        for (std::int16_t i = 1; i <= n; ++i) {
            net.neuron_at(i).setsignal(static_cast<std::uint8_t>(random_0_to_999() % 9));
            net.neuron_at(i).gain = 1.0 + random_0_to_999() / 1000.0;
            net.neuron_at(i).output = uniform();
            for (std::int16_t j = 1; j <= n; ++j) {
                const int kind = random_0_to_999() % 4;
                // Zero, tiny (up to about 3.6e-9, straddling 1e-9) or ordinary, one case in four
                // each.
                net.weights->put(i, j, kind == 0 ? 0.0 : kind == 1 ? uniform() * 1e-9 : uniform());
            }
        }
        std::vector<double> activation(n + 1), newoutput(n + 1);
        for (std::int16_t i = 1; i <= n; ++i) {
            double sum = 0.0;
            for (std::int16_t j = 1; j <= n; ++j) {
                // Weight from j into i, summed in rising j, the order exact equality needs.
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
    // Same left-to-right sum propagate forms, so the comparison can be exact.
    const double sum = 0.01 + 0.01 + 0.01;
    for (std::int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(net.neuron_at(i).activation, sum) << i;
        EXPECT_EQ(net.neuron_at(i).newoutput, sum) << i;
        // update does not publish after propagating.
        EXPECT_EQ(net.neuron_at(i).output, 1.0) << i;
    }
}

TEST_F(NeuralNet, UpdatePublishesBeforeItPropagates)
{
    neuralnet net(3);
    // Not published: propagating before publishing would leave every activation 0.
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

TEST_F(NeuralNet, MakeinputfieldTakesNeuronsWhoseWeightIntoTheTargetReachesTheThreshold)
{
    neuralnet net(4);
    net.weights->put(1, 2, 0.5);
    net.weights->put(2, 2, 0.001);
    net.weights->put(3, 2, -0.5);
    net.weights->put(4, 2, 0.1);
    neuronfield* f = nullptr;
    // Magnitude against 0.1, inclusive: neurons 1 (0.5), 3 (-0.5) and 4 (exactly 0.1) qualify,
    // neuron 2 (0.001) does not; the field keeps neuron order.
    net.makeinputfield(&net.neuron_at(2), 0.1, f);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->count(), 3);
    EXPECT_EQ(f->at(0), &net.neuron_at(1));
    EXPECT_EQ(f->at(1), &net.neuron_at(3));
    EXPECT_EQ(f->at(2), &net.neuron_at(4));
    EXPECT_EQ(f->delta(), 1);
    EXPECT_EQ(net.fieldlist->at(0).get(), f);

    neuronfield* all = nullptr;
    // Threshold 0 takes every weight, including the target's own 0.001.
    net.makeinputfield(&net.neuron_at(2), 0.0, all);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->count(), 4); // the target too
    EXPECT_EQ(net.fieldlist->count(), 2);
    EXPECT_EQ(neterror, 0);
}

// What a network reader does: an unfilled network with the stored limit and
// delta, its neurons appended, then the parts set.
TEST_F(NeuralNet, AReaderFillsAnUnfilledNetwork)
{
    // The unfilled_network tag gives limit 2 and delta 1 but no neurons, no matrix and no
    // fieldlist.
    neuralnet net(unfilled_network{}, 2, 1);
    EXPECT_EQ(net.count(), 0);
    EXPECT_EQ(net.weights, nullptr);
    EXPECT_EQ(net.fieldlist, nullptr);
    net.append(std::make_unique<neuron>(0, 0.0, 0.0));
    // Built with 5 as its first argument, which the sigmoid check at the end shows gives it
    // sigmoid transfer.
    net.append(std::make_unique<neuron>(5, 0.0, 0.0));
    net.weights = std::make_unique<dynamat>(2, 2);
    net.weights->put(1, 2, 2.0);
    net.fieldlist = std::make_unique<fieldlist>(1, 1);
    auto in = std::make_unique<neuronfield>(1, 1);
    in->append(&net.neuron_at(1));
    // The pointer is taken before ownership moves into the fieldlist and still names the same
    // object afterwards.
    net.infield = in.get();
    net.fieldlist->append(std::move(in));

    EXPECT_EQ(net.limit(), 2);
    EXPECT_EQ(net.delta(), 1);
    // neuron_index counts from 1, like neuron_at.
    EXPECT_EQ(net.neuron_index(&net.neuron_at(2)), 2);
    dynavec data(1);
    data.put(1, 0.0);
    // infield holds one neuron, so data of length 1 is accepted.
    net.setfielddata(net.infield, data);
    // Accepted because infield is in the fieldlist; it writes 0.0 to neuron 1's self weight.
    net.connect(net.infield, 0.0); // in the fieldlist
    EXPECT_EQ(neterror, 0);
    net.neuron_at(1).output = 1.0;
    net.propagate();
    // The expected 2.0 is the weight 2.0 from neuron 1 times its output 1.0.
    EXPECT_EQ(net.neuron_at(2).activation, 2.0);
    EXPECT_EQ(net.neuron_at(2).newoutput, transfer::sigmoid(2.0));
}

} // namespace
