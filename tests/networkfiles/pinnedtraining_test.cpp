// One long training pinned to the byte: a network with every smooth transfer
// function, trained from a seeded start and saved, must give the same file on
// every processor and in every build (x86-64 with and without the FMA paths
// of the C library, the plain loops, arm64). A change of one last bit in any
// step changes the file.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "networkfiles/networkfile.hpp"
#include "networkfiles/networkfiletest.hpp"

#include "backprop/layerednet.hpp"
#include "core/transfer.hpp"
#include "training/checkset.hpp"
#include "training/trainingrun.hpp"

namespace {

class PinnedTraining : public networkfiletest {};

// 64-bit FNV-1a.
std::uint64_t digest(const bytevector& bytes)
{
    std::uint64_t h = 0xcbf29ce484222325u;
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 0x100000001b3u;
    }
    return h;
}

TEST_F(PinnedTraining, SavedFileHasTheRecordedDigest)
{
    seed_random(16);
    backpropnet net(3, 6, 2, 0.3, 0.6);
    ASSERT_EQ(neterror, 0);
    net.resetweights();
    const std::uint8_t hidden[] = {tanh_signal,     arctangent_signal, halfsine_signal,
                                   gaussian_signal, sigmoid_signal,    linear_signal};
    for (int k = 0; k < 6; ++k)
        net.neuron_at(static_cast<std::int16_t>(net.firsthidden() + k)).setsignal(hidden[k]);
    net.neuron_at(net.firstoutput()).setsignal(tanh_signal);
    net.neuron_at(static_cast<std::int16_t>(net.firstoutput() + 1)).setsignal(sigmoid_signal);
    ASSERT_TRUE(net.has_standard_shape());

    // The corners of the cube: their parity (-0.8 / 0.8) and whether most
    // inputs are set (0.1 / 0.9).
    std::vector<dynavec> inputs, desired;
    for (int p = 0; p < 8; ++p) {
        dynavec in(3), out(2);
        int ones = 0;
        for (std::int16_t i = 1; i <= 3; ++i) {
            const int bit = (p >> (i - 1)) & 1;
            ones += bit;
            in.put(i, bit ? 1.0 : -1.0);
        }
        out.put(1, ones % 2 ? 0.8 : -0.8);
        out.put(2, ones >= 2 ? 0.9 : 0.1);
        inputs.push_back(in);
        desired.push_back(out);
    }

    double first_error = 0.0, last_error = 0.0;
    for (int epoch = 0; epoch < 3000; ++epoch) {
        double error = 0.0;
        for (int p = 0; p < 8; ++p) {
            net.run(inputs[p]);
            dynavec e(2);
            for (std::int16_t k = 1; k <= 2; ++k) {
                const double d =
                    desired[p].get(k) -
                    net.neuron_at(static_cast<std::int16_t>(net.firstoutput() + k - 1)).output;
                e.put(k, d);
                error += d * d;
            }
            net.learn(e);
        }
        if (epoch == 0) first_error = error;
        last_error = error;
    }
    // The run learns: the pinned file is a trained network, not a stuck one.
    EXPECT_LT(last_error, first_error / 2) << first_error << " -> " << last_error;

    const auto path = dir / "pinned.net";
    ASSERT_TRUE(write_network_file(path.string(), net).ok);
    const bytevector bytes = readfile(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(digest(bytes), 0x9753e68cb88799b6u) << std::hex << "digest 0x" << digest(bytes);
}

// The same for a layered network with ReLU, leaky ReLU, tanh and a softmax
// output, trained by the training room (learn_then_run, random order) on four
// classes of the cube's corners: wide enough layers for the vector paths.
TEST_F(PinnedTraining, LayeredSavedFileHasTheRecordedDigest)
{
    seed_random(17);
    const std::int16_t sizes[] = {3, 24, 16, 12, 4};
    const std::uint8_t transfers[] = {relu_signal, leakyrelu_signal, tanh_signal, softmax_signal};
    layerednet net(sizes, transfers, 0.05, 0.6);
    ASSERT_TRUE(net.usable());
    net.resetweights();

    // Four classes: how many of the corner's inputs are set.
    auto cube = [] {
        patternset set;
        set.inputs = std::make_unique<dynamat>(8, 3);
        set.desired = std::make_unique<dynamat>(8, 4);
        for (std::int16_t p = 1; p <= 8; ++p) {
            int ones = 0;
            for (std::int16_t i = 1; i <= 3; ++i) {
                const int bit = ((p - 1) >> (i - 1)) & 1;
                ones += bit;
                set.inputs->put(p, i, bit ? 1.0 : -1.0);
            }
            set.desired->put(p, static_cast<std::int16_t>(1 + ones), 1.0);
        }
        return set;
    };
    patternset set = cube();
    const checkset self(cube());
    const double first_error = self.evaluate(net).summed;
    trainingsettings settings;
    settings.maxerror = 0.0;
    settings.maxiterations = 1500;
    settings.randomorder = true;
    trainingwatch watch;
    train_epochs(net, set, nullptr, settings, nullptr, watch);
    const checkfigures last = self.evaluate(net);
    EXPECT_LT(last.summed, first_error / 4) << first_error << " -> " << last.summed;
    EXPECT_EQ(last.right, 1.0);

    const auto path = dir / "pinned-layered.net";
    ASSERT_TRUE(write_network_file(path.string(), net).ok);
    const bytevector bytes = readfile(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(digest(bytes), 0xe41a1e705a3b309eu) << std::hex << "digest 0x" << digest(bytes);
}

} // namespace
