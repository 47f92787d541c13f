// Training runs of layered networks: with one hidden layer the same log, to
// the byte, as the three-layer network's; deeper ones and softmax outputs
// learn; New's maker picks the kind.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"
#include "training/checkset.hpp"
#include "training/newnetwork.hpp"
#include "training/responselog.hpp"
#include "training/trainingrun.hpp"
#include "trainingfixture.hpp"

namespace {

constexpr int nin = 3, nout = 2, patterns = 8;

// Patterns of a fixed seed: inputs 0..1, one-of-2 outputs.
patternset somepatterns(std::uint64_t seed)
{
    seed_random(seed);
    patternset set;
    set.inputs = std::make_unique<dynamat>(patterns, nin);
    set.desired = std::make_unique<dynamat>(patterns, nout);
    for (std::int16_t i = 1; i <= patterns; ++i) {
        for (std::int16_t j = 1; j <= nin; ++j)
            set.inputs->put(i, j, random_0_to_999() / 999.0);
        set.desired->put(i, static_cast<std::int16_t>(1 + random_below(nout)), 1.0);
    }
    return set;
}

class layeredrun : public trainingfixture {
protected:
    // A whole run's log as Train writes it after the patterns: the epochs in
    // random order with a check set and stopping at the best, the answers and
    // the final weights.
    std::string logged_run(feedforward& net, std::int32_t epochs)
    {
        // Seeds 3 and 4 give the same training and check patterns on every call, so the runs being
        // compared see the same data.
        patternset set = somepatterns(3);
        const checkset check(somepatterns(4));
        trainingsettings settings;
        settings.maxerror = 0.0;
        settings.maxiterations = epochs;
        settings.randomorder = true;
        settings.bestpatience = 10;
        net.learnrate = 0.4;
        net.momentum = 0.7;
        // Reseeding just before training makes the random pattern order the same for every network
        // passed in.
        seed_random(21);
        trainingwatch watch;
        textfile log;
        EXPECT_EQ(openrewrite(log, path("run.log")), 0);
        const trainingend end = train_epochs(net, set, &check, settings, &log, watch);
        resultstable results;
        write_training_response(log, net, *set.inputs, *set.desired, watch, results);
        write_final_weights(log, net);
        log.close();
        EXPECT_EQ(ioresult(), 0);
        // The end epoch is appended so that two runs which log alike but stop at different epochs
        // still differ.
        return contents("run.log") + "\nend " + std::to_string(end.epoch);
    }
};

TEST_F(layeredrun, OneHiddenLayerLogsAsTheThreeLayerNetworkForEveryPair)
{
    // Every hidden signal in new_network_signals is paired with every output signal.
    for (const std::uint8_t hidden : new_network_signals)
        for (const std::uint8_t output : new_network_signals) {
            const std::int16_t sizes[] = {nin, 5, nout};
            const std::uint8_t transfers[] = {hidden, output};
            // Both networks are built after seeding 9, and the layered one is then shaken by 0.1.
            // The test requires their whole logs to match byte for byte, so this must leave both
            // with the same starting state.
            seed_random(9);
            std::unique_ptr<feedforward> three = make_new_network(sizes, transfers);
            ASSERT_NE(dynamic_cast<backpropnet*>(three.get()), nullptr);
            seed_random(9);
            layerednet layered(sizes, transfers, 0.5, 0.5);
            layered.shake(0.1);
            const std::string want = logged_run(*three, 60);
            // The final weights must be in the log, so an empty or cut-short log cannot pass the
            // comparison.
            EXPECT_NE(want.find("Final Weights"), std::string::npos);
            EXPECT_EQ(logged_run(layered, 60), want) << int(hidden) << " " << int(output);
        }
}

TEST_F(layeredrun, NewMakesAThreeLayerNetworkWhereOneCanBe)
{
    const std::int16_t three[] = {2, 3, 1}, four[] = {2, 3, 3, 1};
    const std::uint8_t plain[] = {tanh_signal, sigmoid_signal},
                       relu[] = {relu_signal, sigmoid_signal},
                       deep[] = {relu_signal, relu_signal, softmax_signal},
                       misplaced[] = {softmax_signal, sigmoid_signal};
    // make_new_network builds a backpropnet for a three-layer tanh and sigmoid shape, and a
    // layerednet once relu is used. A four-layer shape with a softmax output also builds. Softmax
    // in the hidden position is refused with a null result and neterror_addfield_range.
    const auto made = make_new_network(three, plain);
    auto* bp = dynamic_cast<const backpropnet*>(made.get());
    ASSERT_NE(bp, nullptr);
    EXPECT_EQ(bp->layer_signal(1), tanh_signal);
    EXPECT_EQ(bp->layer_signal(2), sigmoid_signal);
    EXPECT_NE(dynamic_cast<const layerednet*>(make_new_network(three, relu).get()), nullptr);
    const auto deeper = make_new_network(four, deep);
    ASSERT_NE(deeper, nullptr);
    EXPECT_EQ(deeper->layer_count(), 4);
    EXPECT_EQ(deeper->layer_signal(3), softmax_signal);
    // neterror is a global. It is cleared before the refused call so the check sees only that
    // call's code, and again after so the code does not reach later tests.
    neterror = 0;
    EXPECT_EQ(make_new_network(three, misplaced), nullptr);
    EXPECT_EQ(neterror, neterror_addfield_range);
    neterror = 0;
}

TEST_F(layeredrun, DeepReluAndSoftmaxNetworksLearnAndStopAtTheBest)
{
    const std::int16_t sizes[] = {nin, 8, 8, nout};
    const std::uint8_t transfers[] = {relu_signal, leakyrelu_signal, softmax_signal};
    seed_random(5);
    std::unique_ptr<feedforward> net = make_new_network(sizes, transfers);
    ASSERT_NE(net, nullptr);
    patternset set = somepatterns(3);
    trainingsettings settings;
    settings.maxerror = 0.0;
    settings.maxiterations = 2000;
    // Softmax's error is not damped by a slope: a smaller rate than sigmoid's.
    net->learnrate = 0.03;
    net->momentum = 0.5;
    trainingwatch watch;
    const checkset self(somepatterns(3));
    // The summed check error before training is the yardstick: afterwards it must be under a
    // quarter of it, and the share of patterns right must be 1.0.
    const double before = self.evaluate(*net).summed;
    const trainingend end = train_epochs(*net, set, nullptr, settings, nullptr, watch);
    const checkfigures after = self.evaluate(*net);
    EXPECT_LT(after.summed, before / 4) << before;
    ASSERT_TRUE(after.right.has_value());
    EXPECT_EQ(*after.right, 1.0);
    // Softmax outputs are shares of one.
    EXPECT_NEAR(net->output_value(0) + net->output_value(1), 1.0, 1e-12);
    // With maxerror 0 the target is never met, so training runs all 2000 epochs and reports epoch
    // 2001, one past maxiterations.
    EXPECT_EQ(end.epoch, 2001);

    // Stopping at the best check network restores a layered one too.
    const checkset check(somepatterns(4));
    settings.maxiterations = 3000;
    settings.bestpatience = 15;
    // The same net trains on from where it stands. With patience 15 it must stop because of the
    // check set, not by running out of epochs.
    const trainingend best = train_epochs(*net, set, &check, settings, nullptr, watch);
    ASSERT_EQ(best.cause, stopcause::bestcheck);
    // Evaluating the check set again must give exactly the best summed error recorded, so the net
    // holds the weights of that best epoch.
    EXPECT_EQ(check.evaluate(*net).summed, best.check->summed);
}

} // namespace
