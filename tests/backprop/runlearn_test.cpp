#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/clean_error_codes.hpp"

#include "backprop/backpropnet.hpp"
#include "backprop/literal_backprop.hpp"
#include "backprop/samestate.hpp"
#include "backprop/workerteam.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "vectors/vecerror.hpp"

namespace {

class RunLearn : public clean_error_codes {};

dynavec vectorof(std::initializer_list<double> values)
{
    dynavec v(static_cast<std::int16_t>(values.size()));
    std::int16_t k = 1;
    for (const double x : values)
        v.put(k++, x);
    return v;
}

double outputof(const backpropnet& net, int k) // k-th output neuron, 1-based
{
    return net.neuron_at(static_cast<std::int16_t>(net.firstoutput() + k - 1)).output;
}

// error k := desired k - output k, as both programs form it.
dynavec errorsof(const backpropnet& net, const dynavec& desired)
{
    dynavec e(net.noutput);
    for (std::int16_t k = 1; k <= net.noutput; ++k)
        e.put(k, desired.get(k) - outputof(net, k));
    return e;
}

// The fresh, unshaken 2-2-1 network (every allowed weight 0.01) on input
// (0, 0), desired output 0, learnrate 0.5, momentum 0.5.
TEST_F(RunLearn, WorkedExampleOfOneStep)
{
    backpropnet net(2, 2, 1, 0.5, 0.5);
    net.run(vectorof({0.0, 0.0}));
    EXPECT_NEAR(net.neuron_at(3).output, 0.502500, 5e-7);
    EXPECT_NEAR(net.neuron_at(4).output, 0.502500, 5e-7);
    EXPECT_NEAR(net.neuron_at(5).output, 0.505012, 5e-7);
    EXPECT_EQ(net.neuron_at(6).output, 1.0);
    for (std::int16_t i = 1; i <= 6; ++i)
        EXPECT_EQ(net.neuron_at(i).output, net.neuron_at(i).newoutput) << i;

    const dynavec e = errorsof(net, vectorof({0.0}));
    EXPECT_NEAR(e.get(1), -0.505012, 5e-7);
    net.learn(e);
    EXPECT_NEAR(net.neuron_at(5).delta, -0.126240, 5e-7);
    EXPECT_NEAR(net.neuron_at(3).delta, -0.000315593, 5e-10);
    EXPECT_EQ(net.neuron_at(3).delta, net.neuron_at(4).delta);
    EXPECT_EQ(net.neuron_at(5).prevdelta, 0.0); // output neurons keep theirs

    const dynamat& w = *net.weights;
    const dynamat& lc = *net.lastchange;
    EXPECT_NEAR(w.get(6, 5), -0.0531202, 5e-8);
    EXPECT_NEAR(lc.get(6, 5), -0.0631202, 5e-8);
    for (std::int16_t h : {3, 4}) {
        EXPECT_NEAR(w.get(h, 5), -0.0217179, 5e-8);
        EXPECT_NEAR(lc.get(h, 5), -0.0317179, 5e-8);
        EXPECT_NEAR(w.get(6, h), 0.009842203, 5e-10);
        EXPECT_NEAR(lc.get(6, h), -0.000157797, 5e-10);
        for (std::int16_t i : {1, 2}) {
            EXPECT_EQ(w.get(i, h), 0.01); // their inputs were 0
            EXPECT_EQ(lc.get(i, h), 0.0);
        }
    }
    int changed = 0;
    for (std::int16_t i = 1; i <= 6; ++i)
        for (std::int16_t j = 1; j <= 6; ++j)
            changed += lc.get(i, j) != 0.0;
    EXPECT_EQ(changed, 5); // hidden -> output and offset -> hidden and output
}

// A second learn on the same outputs and errors repeats each output-side
// gradient term exactly, so its change is the first plus momentum times it.
TEST_F(RunLearn, SecondIdenticalStepAddsMomentumTimesThePreviousChange)
{
    for (const double momentum : {0.5, 0.0}) {
        backpropnet net(2, 2, 1, 0.5, momentum);
        net.run(vectorof({0.0, 0.0}));
        const dynavec e = errorsof(net, vectorof({0.0}));
        net.learn(e);
        const double first[] = {net.lastchange->get(3, 5), net.lastchange->get(4, 5),
                                net.lastchange->get(6, 5)};
        const double hiddendelta = net.neuron_at(3).delta;
        net.learn(e);
        const double second[] = {net.lastchange->get(3, 5), net.lastchange->get(4, 5),
                                 net.lastchange->get(6, 5)};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(second[k], first[k] + momentum * first[k]) << momentum << " " << k;
        EXPECT_EQ(net.neuron_at(3).prevdelta, hiddendelta);
        if (momentum == 0.5) {
            EXPECT_NEAR(second[2], -0.0946803, 5e-8);
            EXPECT_NEAR(net.weights->get(6, 5), 0.01 - 0.0631202 - 0.0946803, 1e-7);
        }
    }
}

TEST_F(RunLearn, LinearOutputDeltaIsTheError)
{
    backpropnet net(2, 3, 3, 0.5, 0.5);
    seed_random(5);
    net.shake(0.5);
    net.setfieldsignal(net.outfield, 0);
    net.run(vectorof({0.3, -0.8}));
    const dynavec e = vectorof({-0.75, 0.0, 2.5e-3});
    net.learn(e);
    for (std::int16_t k = 1; k <= 3; ++k)
        EXPECT_EQ(net.neuron_at(static_cast<std::int16_t>(net.firstoutput() + k - 1)).delta,
                  e.get(k));
}

TEST_F(RunLearn, OutputsDependOnlyOnTheCurrentInput)
{
    backpropnet a(3, 4, 2, 0.5, 0.5);
    seed_random(11);
    a.shake(1.0);
    backpropnet b(3, 4, 2, 0.5, 0.5);
    seed_random(11);
    b.shake(1.0);

    a.run(vectorof({0.9, -0.2, 0.4}));
    a.run(vectorof({-0.5, 0.1, 0.7}));
    b.run(vectorof({-0.5, 0.1, 0.7}));
    EXPECT_TRUE(samestate(a, b));
    b.run(vectorof({-0.5, 0.1, 0.7}));
    EXPECT_TRUE(samestate(a, b));
    EXPECT_EQ(neterror, 0);
}

// Input of the wrong length: code 8, the inputs keep their values, and the
// passes still run on them (here they see new weights).
TEST_F(RunLearn, WrongInputLengthKeepsTheInputsAndStillRuns)
{
    backpropnet net(2, 2, 1, 0.5, 0.5);
    backpropnet reference(2, 2, 1, 0.5, 0.5);
    const dynavec input = vectorof({0.25, 0.75});
    net.run(input);
    net.weights->put(6, 5, 0.5);
    reference.run(input);
    reference.weights->put(6, 5, 0.5);
    reference.run(input);
    ASSERT_EQ(neterror, 0);

    for (const dynavec& bad : {vectorof({0.5}), vectorof({0.5, 0.5, 0.5}), dynavec(0)}) {
        neterror = 0;
        net.run(bad);
        EXPECT_EQ(neterror, 8);
        EXPECT_EQ(net.neuron_at(1).activation, 0.25);
        EXPECT_EQ(net.neuron_at(2).output, 0.75);
        EXPECT_TRUE(samestate(net, reference));
    }
}

// A short error vector: each missing element is read through get (vecerror
// 2, value 0.0); extra elements are ignored.
TEST_F(RunLearn, ShortErrorVectorReadsZeroAndRecordsTheVectorError)
{
    backpropnet net(2, 2, 2, 0.5, 0.5);
    net.run(vectorof({0.5, 0.5}));
    net.learn(vectorof({0.25}));
    EXPECT_EQ(vecerror, 2);
    EXPECT_NE(net.neuron_at(5).delta, 0.0);
    EXPECT_EQ(net.neuron_at(6).delta, 0.0);

    vecerror = 0;
    backpropnet longer(2, 2, 2, 0.5, 0.5);
    longer.run(vectorof({0.5, 0.5}));
    longer.learn(vectorof({0.25, -0.5, 7.0}));
    EXPECT_EQ(vecerror, 0);
    backpropnet exact(2, 2, 2, 0.5, 0.5);
    exact.run(vectorof({0.5, 0.5}));
    exact.learn(vectorof({0.25, -0.5}));
    EXPECT_TRUE(samestate(longer, exact));
}

struct comparecase {
    const char* name;
    std::int16_t ninput, nhidden, noutput;
    std::uint8_t hiddensignal, outputsignal;
    double learnrate, momentum, shake;
    double inputscale; // inputs drawn from -scale .. scale
    bool diverges;     // ends with infinite or NaN weights
    int steps = 200;
};

void PrintTo(const comparecase& c, std::ostream* os) { *os << c.name; }

class FastAgainstLiteral : public RunLearn, public ::testing::WithParamInterface<comparecase> {};

// The network's run, propagate and learn against the plain algorithm, step
// by step over c.steps patterns, every value compared to the bit. Along the
// way: a wrong-length input, a short error vector, update calls, and new
// rates. Folded: each learn and the next pattern's run are one
// learn_then_run, compared with the plain learn and run after each call.
void expect_literal_results(const comparecase& c, bool folded = false)
{
    backpropnet fast(c.ninput, c.nhidden, c.noutput, c.learnrate, c.momentum);
    backpropnet plain(c.ninput, c.nhidden, c.noutput, c.learnrate, c.momentum);
    ASSERT_EQ(neterror, 0);
    seed_random(2024);
    fast.shake(c.shake);
    seed_random(2024);
    plain.shake(c.shake);
    for (backpropnet* net : {&fast, &plain}) {
        net->setfieldsignal(net->hiddenfield, c.hiddensignal);
        net->setfieldsignal(net->outfield, c.outputsignal);
    }
    ASSERT_TRUE(samestate(fast, plain));

    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> inputs(-c.inputscale, c.inputscale);
    std::uniform_real_distribution<double> targets(0.0, 1.0);
    // Pattern `step`'s inputs (every 50th one element short) and targets.
    std::vector<dynavec> presented, desireds;
    for (int step = 1; step <= c.steps; ++step) {
        dynavec input(static_cast<std::int16_t>(step % 50 == 0 ? c.ninput - 1 : c.ninput));
        for (std::int16_t k = 1; k <= c.ninput; ++k) {
            const double x = inputs(gen);
            if (k <= input.count()) input.put(k, x);
        }
        dynavec desired(c.noutput);
        for (std::int16_t k = 1; k <= c.noutput; ++k)
            desired.put(k, targets(gen));
        presented.push_back(std::move(input));
        desireds.push_back(std::move(desired));
    }
    for (int step = 1; step <= c.steps; ++step) {
        const dynavec& desired = desireds[static_cast<std::size_t>(step - 1)];
        if (step == 100)
            for (backpropnet* net : {&fast, &plain}) {
                net->learnrate *= 0.5;
                net->momentum = 0.25;
            }
        if (!folded || step == 1) {
            const dynavec& input = presented[static_cast<std::size_t>(step - 1)];
            neterror = 0;
            fast.run(input);
            const std::int16_t fastcode = neterror;
            neterror = 0;
            literal::run(plain, input);
            ASSERT_EQ(fastcode, neterror) << step;
            ASSERT_TRUE(samestate(fast, plain)) << "after run " << step;
        }

        if (step % 17 == 0) {
            fast.update();
            literal::update(plain);
            ASSERT_TRUE(samestate(fast, plain)) << "after update " << step;
        }

        dynavec fasterrors = errorsof(fast, desired);
        dynavec plainerrors = errorsof(plain, desired);
        if (step % 40 == 0) { // one element short
            fasterrors.remove_at(static_cast<std::int16_t>(c.noutput - 1));
            plainerrors.remove_at(static_cast<std::int16_t>(c.noutput - 1));
        }
        // Folded: this learn and the next pattern's run in one call.
        const bool fold = folded && step < c.steps;
        const dynavec& next = presented[static_cast<std::size_t>(fold ? step : 0)];
        vecerror = 0;
        neterror = 0;
        if (fold)
            fast.learn_then_run(fasterrors, next);
        else
            fast.learn(fasterrors);
        const std::int16_t fastvec = vecerror, fastcode = neterror;
        vecerror = 0;
        neterror = 0;
        literal::learn(plain, plainerrors);
        if (fold) literal::run(plain, next);
        ASSERT_EQ(fastvec, vecerror) << step;
        ASSERT_EQ(fastcode, neterror) << step;
        ASSERT_TRUE(samestate(fast, plain))
            << (fold ? "after learn and run " : "after learn ") << step;
    }
    bool finite = true;
    for (std::int16_t i = 1; i <= fast.count(); ++i)
        for (std::int16_t j = 1; j <= fast.count(); ++j)
            finite = finite && std::isfinite(fast.weights->get(i, j));
    EXPECT_EQ(finite, !c.diverges);
}

TEST_P(FastAgainstLiteral, EveryValueMatchesToTheBit) { expect_literal_results(GetParam()); }

TEST_P(FastAgainstLiteral, LearnThenRunMatchesToTheBit)
{
    expect_literal_results(GetParam(), true);
}

const auto case_name = [](const ::testing::TestParamInfo<comparecase>& info) {
    return std::string(info.param.name);
};

// Every shape whose run and learn are written out on their own (hidden and
// output layers both narrower than a vector): hidden 1 .. 3 by output 1 .. 3,
// in that order.
INSTANTIATE_TEST_SUITE_P(
    NarrowShapes, FastAgainstLiteral,
    ::testing::Values(
        comparecase{"OneOneOneSigmoid", 1, 1, 1, 5, 5, 0.5, 0.5, 0.5, 1.0, false},
        comparecase{"FourOneTwoGaussianSigmoid", 4, 1, 2, 6, 5, 0.4, 0.5, 0.5, 1.0, false},
        comparecase{"TwoOneThreeSigmoidLinear", 2, 1, 3, 5, 0, 0.3, 0.7, 0.5, 1.0, false},
        comparecase{"TwoTwoOneXorSetup", 2, 2, 1, 5, 0, 0.3, 0.7, 0.5, 1.0, false},
        comparecase{"ThreeTwoTwoHalfsineSigmoid", 3, 2, 2, 3, 5, 0.3, 0.7, 0.5, 1.0, false},
        comparecase{"FiveTwoThreeSigmoidTanh", 5, 2, 3, 5, 2, 0.2, 0.8, 0.7, 1.5, false},
        comparecase{"SixThreeOneGaussianLinear", 6, 3, 1, 6, 0, 0.2, 0.6, 0.5, 1.0, false},
        comparecase{"EightThreeTwoArctanSigmoid", 8, 3, 2, 1, 5, 0.3, 0.5, 0.5, 1.0, false},
        comparecase{"SevenThreeThreeTanhArctan", 7, 3, 3, 2, 1, 0.2, 0.6, 0.7, 1.5, false}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Shapes, FastAgainstLiteral,
    ::testing::Values(
        comparecase{"ThreeFiveTwoTanhLinear", 3, 5, 2, 2, 0, 0.1, 0.9, 1.0, 1.0, false},
        comparecase{"EightTwelveThreeGaussianTanh", 8, 12, 3, 6, 2, 0.2, 0.5, 1.0, 2.0, false},
        comparecase{"FiveNineFourLinearGaussian", 5, 9, 4, 0, 6, 0.05, 0.8, 0.5, 1.0, false},
        comparecase{"TwentyThirtySevenArctanHalfsine", 20, 30, 7, 1, 3, 0.05, 0.5, 0.5, 1.0, false},
        comparecase{"FortyOneSixtyOneTwentyThreeSigmoid", 41, 61, 23, 5, 5, 1.5, 0.95, 2.0, 3.0,
                    false},
        comparecase{"FourSixThreeStepZero", 4, 6, 3, 4, 8, 0.5, 0.5, 0.5, 1.0, false},
        comparecase{"SixSevenTwoOneStep", 6, 7, 2, 7, 4, 0.5, 0.5, 0.5, 1.0, false},
        comparecase{"NineThreeSixSigmoidLinear", 9, 3, 6, 5, 0, 0.3, 0.5, 1.0, 1.0, false},
        comparecase{"ThreeFourTwoLinearDiverging", 3, 4, 2, 0, 0, 4.0, 0.9, 3.0, 50.0, true}),
    case_name);

// The worker threads on every layer step (the threshold lowered to a few
// hundred connections), layer sizes no multiple of eight, two to five
// threads (5 to 12 parts a step, each step's last part of another width):
// every part adds its own sums and steps its own rows, so nothing may
// change.
class ThreadedAgainstLiteral : public RunLearn, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        set_training_threads(default_threads);
        set_threaded_min_work(default_min_work);
        RunLearn::TearDown();
    }
    const int default_threads = training_threads();
    const long default_min_work = threaded_min_work();
};

TEST_P(ThreadedAgainstLiteral, EveryValueMatchesToTheBit)
{
    set_training_threads(GetParam());
    set_threaded_min_work(500);
    expect_literal_results(
        {"FortyOneSeventyNineHundredThree", 41, 79, 103, 5, 2, 0.1, 0.9, 0.5, 1.0, false});
}

TEST_P(ThreadedAgainstLiteral, LearnThenRunMatchesToTheBit)
{
    set_training_threads(GetParam());
    set_threaded_min_work(500);
    expect_literal_results(
        {"FortyOneSeventyNineHundredThree", 41, 79, 103, 5, 2, 0.1, 0.9, 0.5, 1.0, false}, true);
}

// Thread counts far above the parts a step has (each step cut into one part
// per eight units) change nothing either.
INSTANTIATE_TEST_SUITE_P(Threads, ThreadedAgainstLiteral,
                         ::testing::Values(2, 3, 5, 1 << 29, INT_MAX));

// Every term of every sum -0.0 (inputs 0.0, negative weights, offset weights
// -0.0), linear layers: the sums start from 0.0, so each is +0.0, never the
// -0.0 the terms alone would add up to. Narrow layers, vector layers, and a
// hidden layer fed by a block of eight inputs.
TEST_F(RunLearn, SumsOfNegativeZeroTermsAreZero)
{
    const struct {
        std::int16_t ninput, nhidden, noutput;
    } shapes[] = {{2, 2, 2}, {2, 5, 6}, {9, 8, 4}};
    for (const auto& shape : shapes) {
        backpropnet fast(shape.ninput, shape.nhidden, shape.noutput, 0.5, 0.5);
        backpropnet plain(shape.ninput, shape.nhidden, shape.noutput, 0.5, 0.5);
        ASSERT_EQ(neterror, 0);
        const int n = fast.count();
        for (backpropnet* net : {&fast, &plain}) {
            net->setfieldsignal(net->hiddenfield, 0);
            net->setfieldsignal(net->outfield, 0);
            const auto fill = [&](int i, int first, int last, double w) {
                for (int j = first; j <= last; ++j)
                    net->weights->put(static_cast<std::int16_t>(i), static_cast<std::int16_t>(j),
                                      w);
            };
            for (int i = 1; i <= shape.ninput; ++i)
                fill(i, net->firsthidden(), net->firstoutput() - 1, -0.25);
            for (int i = net->firsthidden(); i < net->firstoutput(); ++i)
                fill(i, net->firstoutput(), n - 1, -0.5);
            fill(n, net->firsthidden(), n - 1, -0.0);
        }
        const dynavec zeros(shape.ninput);
        fast.run(zeros);
        literal::run(plain, zeros);
        EXPECT_TRUE(samestate(fast, plain)) << shape.nhidden;
        for (int i = fast.firsthidden(); i < n; ++i) {
            const neuron& m = fast.neuron_at(static_cast<std::int16_t>(i));
            EXPECT_EQ(m.activation, 0.0) << i;
            EXPECT_FALSE(std::signbit(m.activation)) << shape.nhidden << " neuron " << i;
            EXPECT_FALSE(std::signbit(m.output)) << shape.nhidden << " neuron " << i;
        }
    }
}

// Exclusive-or, set up as the console trainer does: shaken at 0.5 after
// construction, sigmoid hidden layer, linear output.
TEST_F(RunLearn, TwoTwoOneLearnsExclusiveOr)
{
    seed_random(1);
    backpropnet net(2, 2, 1, 0.3, 0.9);
    net.shake(0.5);
    net.setfieldsignal(net.hiddenfield, 5);
    net.setfieldsignal(net.outfield, 0);
    const double patterns[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};

    double errsum = 0.0;
    double firsterrsum = 0.0;
    int epoch = 0;
    dynavec input(2);
    dynavec errorvector(1);
    for (; epoch < 2000; ++epoch) {
        errsum = 0.0;
        for (const auto& p : patterns) {
            input.put(1, p[0]);
            input.put(2, p[1]);
            net.run(input);
            const double e = p[2] - net.neuron_at(5).output;
            errsum += std::fabs(e);
            errorvector.put(1, e);
            net.learn(errorvector);
        }
        if (epoch == 0) firsterrsum = errsum;
        if (errsum < 0.05) break;
    }
    EXPECT_GT(firsterrsum, 1.0);
    EXPECT_LT(errsum, 0.05) << "after " << epoch << " epochs";
    for (const auto& p : patterns) {
        input.put(1, p[0]);
        input.put(2, p[1]);
        net.run(input);
        EXPECT_NEAR(net.neuron_at(5).output, p[2], 0.05);
    }
    EXPECT_EQ(neterror, 0);
    EXPECT_EQ(vecerror, 0);
}

} // namespace
