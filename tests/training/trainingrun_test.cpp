// The training run every program shares: its epochs against the plain
// algorithm, its stop rules, the stop request, the best check network and
// its log lines.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/literal_backprop.hpp"
#include "core/random.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"
#include "training/trainingrun.hpp"
#include "trainingfixture.hpp"

namespace {

// These are the shapes used by somepatterns and somenetwork: 3 inputs, 4 hidden, 2 outputs and 6
// patterns.
constexpr int nin = 3, nhid = 4, nout = 2, patterns = 6;

// Patterns of a fixed seed: inputs 0..1, one-of-2 outputs.
patternset somepatterns(std::uint64_t seed)
{
    // Reseeding first makes the set depend only on the seed. Each input is in 0..1 inclusive, and
    // random_below picks column 1 or 2 to hold 1.0 while the other stays 0.
    seed_random(seed);
    patternset set;
    set.inputs = std::make_unique<dynamat>(patterns, nin);
    set.desired = std::make_unique<dynamat>(patterns, nout);
    for (std::int16_t i = 1; i <= patterns; ++i) {
        for (std::int16_t j = 1; j <= nin; ++j)
            set.inputs->put(i, j, random_0_to_999() / 999.0);
        const auto one = static_cast<std::int16_t>(1 + random_below(nout));
        set.desired->put(i, one, 1.0);
    }
    return set;
}

std::unique_ptr<backpropnet> somenetwork(std::uint64_t seed)
{
    // Built from the same seed, two networks are equal weight for weight, which is what the twin
    // comparisons rely on.
    seed_random(seed);
    auto net = std::make_unique<backpropnet>(nin, nhid, nout, 0.4, 0.7);
    net->shake(0.5);
    return net;
}

// Weights and last changes are interleaved row by row. Two networks compare equal only when both
// kinds of value match bit for bit.
std::vector<double> stateof(const backpropnet& net)
{
    std::vector<double> v;
    for (std::int16_t i = 1; i <= net.weights->nrows(); ++i)
        for (std::int16_t j = 1; j <= net.weights->ncols(); ++j) {
            v.push_back(net.weights->get(i, j));
            v.push_back(net.lastchange->get(i, j));
        }
    return v;
}

// Records what the run tells, and asks to stop at a chosen epoch.
class recordingwatch : public trainingwatch {
public:
    // Epochs are numbered from 1, so a stopat of 0 never matches and the watch never asks to stop.
    std::int32_t stopat = 0;
    int stops = 0;
    std::vector<epochfigures> epochs;
    std::vector<std::vector<double>> states; // the network after each epoch
    backpropnet* net = nullptr;

    // Returning false asks the run to stop after this epoch, and the run then calls stopping.
    bool epoch_done(const epochfigures& f) override
    {
        epochs.push_back(f);
        if (net) states.push_back(stateof(*net));
        return f.epoch != stopat;
    }
    void stopping() override { ++stops; }
};

using TrainingRun = trainingfixture;

TEST_F(TrainingRun, EpochsEndInThePlainAlgorithmsStateToTheBit)
{
    patternset set = somepatterns(3);
    auto net = somenetwork(5);
    auto twin = somenetwork(5);
    trainingsettings settings;
    settings.maxerror = 0.0;
    // The iteration limit is passed and not met: a limit of 29 ends after epoch 30. A maxerror of
    // 0.0 keeps the error rule from ending the run first.
    settings.maxiterations = 29;
    recordingwatch watch;
    const trainingend end = train_epochs(*net, set, nullptr, settings, nullptr, watch);
    ASSERT_EQ(end.epoch, 30);

    // The plain loop: every pattern run, its errors summed, then learnt.
    dynavec errors(nout);
    double summed = 0.0, squares = 0.0;
    // The sums are reset each epoch, so after the loop they hold epoch 30 alone. end.mse is
    // squares / (6 × 2) = squares / 12.
    for (int epoch = 1; epoch <= 30; ++epoch) {
        summed = squares = 0.0;
        for (std::int16_t i = 1; i <= patterns; ++i) {
            literal::run(*twin, set.inputs->row(i));
            for (std::int16_t j = 1; j <= nout; ++j) {
                const double e = set.desired->get(i, j) - twin->outfield->at(j - 1)->output;
                summed += std::fabs(e);
                squares += e * e;
                errors.put(j, e);
            }
            // Learning follows each pattern with that pattern's errors, so the run must keep the
            // same order of steps for equality to the bit.
            literal::learn(*twin, errors);
        }
    }
    EXPECT_EQ(stateof(*net), stateof(*twin));
    EXPECT_EQ(end.error, summed);
    EXPECT_EQ(end.mse, squares / (patterns * nout));
    EXPECT_EQ(end.cause, stopcause::iterations);
}

// A network of another shape than the patterns (xortrain reads one in the
// middle of a run) trains on, every missing element counting as 0, as the
// plain steps with the vectors' checked access give it.
TEST_F(TrainingRun, ANetworkOfAnotherShapeTrainsWithCheckedSteps)
{
    patternset set = somepatterns(3); // 3 inputs, 2 outputs
    // This net has 2 inputs and 3 outputs against patterns of 3 and 2. Column 3 of a desired row
    // reads as 0.0, and a put at 3 into the 2-element error vector changes nothing, as the dynavec
    // tests show.
    backpropnet net(2, 3, 3, 0.4, 0.7);
    backpropnet twin(2, 3, 3, 0.4, 0.7);
    // Both networks are shaken from seed 9, so they start equal.
    seed_random(9);
    net.shake(0.5);
    seed_random(9);
    twin.shake(0.5);
    dynavec errors(nout), twinerrors(nout);
    recordingwatch watch;
    const epocherrors sums =
        train_epoch(net, *set.inputs, *set.desired, errors, epochorder(patterns), watch);
    double summed = 0.0;
    for (std::int16_t i = 1; i <= patterns; ++i) {
        twin.run(set.inputs->row(i));
        for (std::int16_t j = 1; j <= 3; ++j) {
            const double e = set.desired->row(i).get(j) - twin.outfield->at(j - 1)->output;
            summed += std::fabs(e);
            twinerrors.put(j, e);
        }
        twin.learn(twinerrors);
    }
    EXPECT_EQ(stateof(net), stateof(twin));
    EXPECT_EQ(sums.summed, summed);
}

struct stopcase {
    const char* what;
    double maxerror;
    std::int32_t maxiterations;
    std::int32_t epochlimit;
    std::int32_t stopat; // the watch asks to stop after this epoch; 0 never
    stopcause cause;
    std::int32_t epoch;
};

TEST_F(TrainingRun, StopRulesEndTheRunAfterTheRightEpoch)
{
    // Maxerror 1e9 stops after epoch 1. An iteration limit of 3 ends after epoch 4. An epoch limit
    // of 1 comes before the error rule, and a limit of 7 ends at 7, both as oneepoch. A stop
    // request at epoch 1 comes before every rule.
    const stopcase cases[] = {
        {"error below the maximum", 1e9, 100, 0, 0, stopcause::maxerror, 1},
        {"the iteration limit is passed, not met", 0.0, 3, 0, 0, stopcause::iterations, 4},
        {"One Epoch before the error rule", 1e9, 100, 1, 0, stopcause::oneepoch, 1},
        {"the epoch limit", 0.0, 100, 7, 0, stopcause::oneepoch, 7},
        {"a stop request before every rule", 1e9, 100, 1, 1, stopcause::stopped, 1},
        {"a stop request later", 0.0, 100, 0, 3, stopcause::stopped, 3},
    };
    for (const stopcase& c : cases) {
        patternset set = somepatterns(3);
        auto net = somenetwork(5);
        trainingsettings settings;
        settings.maxerror = c.maxerror;
        settings.maxiterations = c.maxiterations;
        settings.epochlimit = c.epochlimit;
        recordingwatch watch;
        watch.stopat = c.stopat;
        const trainingend end = train_epochs(*net, set, nullptr, settings, nullptr, watch);
        EXPECT_EQ(end.cause, c.cause) << c.what;
        EXPECT_EQ(end.epoch, c.epoch) << c.what;
        EXPECT_EQ(watch.epochs.size(), static_cast<std::size_t>(c.epoch)) << c.what;
        // stopping is called exactly once when the run was stopped, and otherwise never.
        EXPECT_EQ(watch.stops, c.cause == stopcause::stopped ? 1 : 0) << c.what;
        // The end reports the maxerror it ran under.
        EXPECT_EQ(end.maxerror, c.maxerror) << c.what;
    }
}

TEST_F(TrainingRun, RandomOrderRepeatsWithTheSeedAndDiffersFromFileOrder)
{
    std::vector<double> runs[3];
    for (int k = 0; k < 3; ++k) {
        patternset set = somepatterns(3);
        auto net = somenetwork(5);
        trainingsettings settings;
        settings.maxerror = 0.0;
        settings.maxiterations = 9;
        // Runs 0 and 1 take random order and run 2 takes file order.
        settings.randomorder = k < 2;
        // The seed is set after the helpers' own reseeding, so both random-order runs draw the
        // same order.
        seed_random(17);
        recordingwatch watch;
        train_epochs(*net, set, nullptr, settings, nullptr, watch);
        runs[k] = stateof(*net);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
}

TEST_F(TrainingRun, StoppingAtTheBestCheckNetworkPutsItsWeightsBack)
{
    patternset set = somepatterns(3);
    // The check set comes from seed 4, unlike the training seed 3, so the check error can turn
    // upward and a best epoch can be found.
    const checkset check(somepatterns(4)); // other patterns: the check error turns
    auto net = somenetwork(5);
    trainingsettings settings;
    settings.maxerror = 0.0;
    settings.maxiterations = 3000;
    // With a patience of 15, the run stops 15 epochs after the best check epoch if no better one
    // comes.
    settings.bestpatience = 15;
    recordingwatch watch;
    watch.net = net.get();
    const trainingend end = train_epochs(*net, set, &check, settings, nullptr, watch);

    ASSERT_EQ(end.cause, stopcause::bestcheck);
    ASSERT_GT(end.bestepoch, 0);
    EXPECT_EQ(end.epoch, end.bestepoch + 15);
    EXPECT_EQ(end.patience, 15);
    // The network is the one after the best epoch, last changes too, and its
    // figures are the check figures of that epoch.
    const auto best = static_cast<std::size_t>(end.bestepoch - 1);
    EXPECT_EQ(stateof(*net), watch.states[best]);
    ASSERT_TRUE(end.check.has_value());
    EXPECT_EQ(end.check->summed, watch.epochs[best].check->summed);
    for (const epochfigures& f : watch.epochs)
        EXPECT_GE(f.check->summed, end.check->summed * (1 - 1e-4)) << f.epoch;
}

TEST_F(TrainingRun, TheLogGetsEventCheckAndStopLinesAndChangesNoNumber)
{
    const checkset check(somepatterns(4));
    std::vector<double> states[2];
    // The first pass opens the log but hands the run nullptr, so the file must stay empty. The
    // second pass logs.
    for (int logged = 0; logged < 2; ++logged) {
        patternset set = somepatterns(3);
        auto net = somenetwork(5);
        trainingsettings settings;
        settings.maxerror = 0.0;
        settings.maxiterations = 100;
        recordingwatch watch;
        watch.stopat = 12;
        textfile log;
        ASSERT_EQ(openrewrite(log, path("run.log")), 0);
        train_epochs(*net, set, &check, settings, logged ? &log : nullptr, watch);
        log.close();
        ASSERT_EQ(ioresult(), 0);
        states[logged] = stateof(*net);
        const std::string text = contents("run.log");
        if (!logged) {
            EXPECT_EQ(text, "");
            continue;
        }
        // Event lines appear every 5 epochs, so 5 and 10 are present. Stopping at 12 leaves out 12
        // and 15 and puts the stop line after Event 10.
        EXPECT_NE(text.find("Event # 5"), std::string::npos);
        EXPECT_NE(text.find("Check # 5"), std::string::npos);
        EXPECT_NE(text.find("Event # 10"), std::string::npos);
        EXPECT_EQ(text.find("Event # 15"), std::string::npos);
        EXPECT_EQ(text.find("Event # 12"), std::string::npos);
        EXPECT_NE(text.find(" ---- Unexpected Training stop ! -----"), std::string::npos);
        EXPECT_LT(text.find("Event # 10"), text.find(" ---- Unexpected Training stop ! -----"));
    }
    // Logging changes no weight or last change.
    EXPECT_EQ(states[0], states[1]);
}

} // namespace
