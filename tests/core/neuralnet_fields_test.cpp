/*
 * Checks how a neuralnet builds neuron fields and what the operations taking a field do with them,
 * judged through neterror, vecerror, the weights and the neuron values. Fields come from addfield
 * or makeinputfield, and both append the new field to the network's fieldlist. FieldOperations
 * builds two listed fields and one unlisted field, so each operation can be tried with a field it
 * should accept and one it should refuse. A refused call is checked by taking a snapshot before
 * and after it: every weight, neuron value, transfer function and the fieldlist size must be
 * unchanged.
 */
#include "core/neuralnet.hpp"

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "neuralnet_fixture.hpp"

#include "core/neterror.hpp"
#include "support/allocation_control.hpp"
#include "vectors/vecerror.hpp"

namespace {

// Every weight, row by row, and every neuron's values: what "nothing changed" means.
struct netstate {
    // Read row by row with 1-based indices, so two snapshots compare weight for weight.
    std::vector<double> weights;
    std::vector<std::vector<double>> neurons;
    // Two entries per neuron, transfer then derivative, so a changed function shows even when no
    // number changed.
    std::vector<transfer_function> functions;
    // Only the fieldlist size is kept, which is enough to see a field appended by a call that
    // should have failed.
    int fields = 0;
    // The defaulted comparison goes member by member and the vectors element by element, with
    // exact double equality.
    bool operator==(const netstate&) const = default;
};

netstate snapshot(neuralnet& net)
{
    netstate s;
    for (std::int16_t i = 1; i <= net.weights->nrows(); ++i)
        for (std::int16_t j = 1; j <= net.weights->ncols(); ++j)
            s.weights.push_back(net.weights->get(i, j));
    for (const auto& m : net) {
        // signal is widened to double so all seven values of a neuron fit one vector.
        s.neurons.push_back({double(m->signal), m->gain, m->activation, m->newoutput, m->output,
                             m->delta, m->prevdelta});
        s.functions.push_back(m->transfer);
        s.functions.push_back(m->derivative);
    }
    s.fields = net.fieldlist->count();
    return s;
}

struct addfield_case {
    std::int16_t first;
    std::int16_t last;
};

// Google Test calls this to name each parameter, so a failing case reads as the call it made.
void PrintTo(const addfield_case& c, std::ostream* os)
{
    *os << "addfield(" << c.first << ", " << c.last << ")";
}

class AddFieldOutOfRange : public NeuralNet, public ::testing::WithParamInterface<addfield_case> {};

TEST_P(AddFieldOutOfRange, GivesCode4AndLeavesTheResult)
{
    // Three neurons, so a valid range has 1 <= first <= last <= 3.
    neuralnet net(3);
    neuronfield unrelated(1, 1);
    // The out parameter points at a field the call must not touch: on a range error addfield
    // leaves it as it was.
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
    // Neurons 2 to 4 give a field sized exactly to the range: 3 neurons, limit 3, delta 1.
    net.addfield(2, 4, middle);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->count(), 3);
    EXPECT_EQ(middle->limit(), 3);
    EXPECT_EQ(middle->delta(), 1);
    for (std::int16_t k = 0; k < 3; ++k)
        EXPECT_EQ(middle->at(k), &net.neuron_at(k + 2));

    neuronfield* single = nullptr;
    // first may equal last, giving a one-neuron field.
    net.addfield(4, 4, single);
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single->count(), 1);
    EXPECT_EQ(single->at(0), &net.neuron_at(4));
    EXPECT_EQ(net.fieldlist->count(), 2);
    // The fieldlist keeps fields in the order they were added, and its entries hold the same
    // objects the out parameters point at.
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
        // Built outside any limit, so only the field call's allocations are counted; the same
        // network serves every attempt, so a failed attempt that left a field behind would break
        // the count of 1 on success.
        neuralnet net(3);
        // allowed grows by one until the call succeeds, so each allocation of the call in turn is
        // the first one refused.
        for (long allowed = 0;; ++allowed) {
            neterror = 0;
            neuronfield* field = nullptr;
            {
                // Scoped so that the limit ends before the checks run.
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
        // The base SetUp runs before any field is built.
        NeuralNet::SetUp();
        net.addfield(1, 2, a);
        net.addfield(3, 4, b);
        // stray is never added to the fieldlist, so an operation that wants a listed field refuses
        // it even though it holds the same neurons as a.
        stray.append(&net.neuron_at(1));
        stray.append(&net.neuron_at(2));
        for (std::int16_t i = 1; i <= 4; ++i) {
            // fire then publish leaves neuron i with activation and output 0.25 * i: neuron 2
            // outputs 0.5 and neuron 3 has activation 0.75, so later checks can tell which neurons
            // a call changed.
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
    // The neterror value the call must leave.
    std::int16_t code;
    // Receives the network, field a and the unlisted field; each case ignores the arguments it
    // doesn't need.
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
    // vecerror 0 shows the refused call did not reach the matrix, not even with a refused write.
    EXPECT_EQ(vecerror, 0) << c.call;
    EXPECT_TRUE(snapshot(net) == before) << c.call;
}

// Codes by operation: setfieldsignal 11, connect and disconnect 9, connectbetween and
// disconnectbetween 10 when either field is unlisted, setfielddata 8 on a null field or a length
// other than the field's 2, and makeinputfield 7 when no neuron qualifies.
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
         // f starts non-null, so the check below shows that a failing makeinputfield clears it,
         // unlike a failing addfield.
         neuronfield* f = a;
         // Every weight is the default 0.01, so a threshold just above it leaves no neuron whose
         // weight into neuron 2 reaches it.
         n.makeinputfield(&n.neuron_at(2), 0.010000001, f);
         EXPECT_EQ(f, nullptr);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, FailingFieldOperation, ::testing::ValuesIn(failure_cases));

TEST_F(FieldOperations, SetfieldsignalSetsEveryNeuronOfTheField)
{
    // b holds neurons 3 and 4; signal 5 gives them sigmoid transfer with dsigmoidfast derivative,
    // while neurons 1 and 2 keep linear and one.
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
    // setfielddata accepts the unlisted field, unlike setfieldsignal and connect; element k fires
    // field slot k, so neuron 1 gets 1.5 and neuron 2 gets -2.0.
    net.setfielddata(&stray, data);
    EXPECT_EQ(net.neuron_at(1).activation, 1.5);
    EXPECT_EQ(net.neuron_at(2).activation, -2.0);
    // With linear transfer, newoutput equals the fired value.
    EXPECT_EQ(net.neuron_at(2).newoutput, -2.0);
    EXPECT_EQ(net.neuron_at(2).output, 0.5); // published before, unchanged
    // Neuron 3 is outside the field and keeps 0.75 from SetUp.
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
    // Neuron 3 sits in slots 1 and 3, yet it ends with 10 and not 30, so its second slot does not
    // overwrite the first.
    EXPECT_EQ(net.neuron_at(3).activation, 10.0);
    EXPECT_EQ(net.neuron_at(4).activation, 20.0);
}

TEST_F(NeuralNet, MakeinputfieldTakesNeuronsWhoseWeightIntoTheTargetReachesTheThreshold)
{
    neuralnet net(4);
    // Row is the sending neuron and column the receiving one, so these four weights all lead into
    // neuron 2.
    net.weights->put(1, 2, 0.5);
    net.weights->put(2, 2, 0.001);
    net.weights->put(3, 2, -0.5);
    net.weights->put(4, 2, 0.1);
    neuronfield* f = nullptr;
    // The threshold is met by magnitude and inclusively: neuron 1 (0.5), neuron 3 (-0.5) and
    // neuron 4 (exactly 0.1) qualify, but neuron 2 (0.001) does not; the field keeps neuron order.
    net.makeinputfield(&net.neuron_at(2), 0.1, f);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->count(), 3);
    EXPECT_EQ(f->at(0), &net.neuron_at(1));
    EXPECT_EQ(f->at(1), &net.neuron_at(3));
    EXPECT_EQ(f->at(2), &net.neuron_at(4));
    EXPECT_EQ(f->delta(), 1);
    EXPECT_EQ(net.fieldlist->at(0).get(), f);

    neuronfield* all = nullptr;
    // Threshold 0 admits every weight, including the target's own 0.001.
    net.makeinputfield(&net.neuron_at(2), 0.0, all);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->count(), 4); // the target too
    EXPECT_EQ(net.fieldlist->count(), 2);
    EXPECT_EQ(neterror, 0);
}

} // namespace
