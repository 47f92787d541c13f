/*
 * Builds the benchmark's own networks from a shape, seeding every weight from one fixed generator
 * so that repeated runs start alike. Patterns are copied into a patternset whose rows trainours
 * hands to train_epoch. errorsofours then runs each pattern once more to score the result.
 * trainedbiggest chains these steps for the 999-999-999 shape.
 */
#include "netbench_ours.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>

#include "core/neterror.hpp"
#include "core/transfer.hpp"
#include "training/epochorder.hpp"
#include "training/trainingrun.hpp"

namespace netbench {

std::unique_ptr<backpropnet> makeours(const shape& s)
{
    auto net = std::make_unique<backpropnet>(
        static_cast<std::int16_t>(s.nin), static_cast<std::int16_t>(s.nhid),
        static_cast<std::int16_t>(s.nout), learning_rate, learning_momentum);
    if (neterror != 0) return nullptr;
    net->setfieldsignal(net->hiddenfield, sigmoid_signal);
    net->setfieldsignal(net->outfield, linear_signal);

    std::mt19937_64 gen(7);
    const int n = net->count();
    const int fh = net->firsthidden();
    const int fo = net->firstoutput();
    // Fills columns first..last of row i, which are stored from index 0, so column j lands in w[j
    // - 1]; the 1 in fanin + 1 counts the offset. For 2 inputs, r is 1/sqrt(3), about 0.577.
    const auto fill = [&](int i, int first, int last, int fanin) {
        const double r = 1.0 / std::sqrt(fanin + 1.0);
        std::uniform_real_distribution<double> weight(-r, r);
        double* w = net->weights->row(static_cast<std::int16_t>(i)).data();
        for (int j = first; j <= last; ++j)
            w[j - 1] = weight(gen);
    };
    for (int i = 1; i <= s.nin; ++i)
        fill(i, fh, fo - 1, s.nin);
    for (int i = fh; i < fo; ++i)
        fill(i, fo, n - 1, s.nhid);
    // Row n is the offset row and feeds both the hidden and the output units. It is drawn last, so
    // for a given shape the draw order, and with it every weight, stays the same.
    fill(n, fh, fo - 1, s.nin);
    fill(n, fo, n - 1, s.nhid);
    return net;
}

std::unique_ptr<layerednet> makeours(const layeredshape& s)
{
    const std::vector<std::int16_t> sizes(s.sizes, s.sizes + s.count);
    std::vector<std::uint8_t> signals;
    // Each gap gets one signal. With three sizes, gap 1 gets sigmoid and gap 2, the last, gets
    // linear.
    for (int l = 1; l < s.count; ++l)
        signals.push_back(l + 1 < s.count ? sigmoid_signal : linear_signal);
    auto net = std::make_unique<layerednet>(sizes, signals, learning_rate, learning_momentum);
    if (!net->usable()) return nullptr;

    // Gap by gap, row by row, the offset row last.
    std::mt19937_64 gen(7);
    for (int g = 0; g + 1 < s.count; ++g) {
        // The bound comes from the size of the layer that feeds gap g, plus one for the offset.
        const double r = 1.0 / std::sqrt(s.sizes[g] + 1.0);
        std::uniform_real_distribution<double> weight(-r, r);
        for (double& w : net->weights(g))
            w = weight(gen);
    }
    return net;
}

patternset patternsetof(const std::vector<pattern>& patterns)
{
    const auto n = static_cast<std::int16_t>(patterns.size());
    patternset set;
    // The widths come from the first pattern, so the list must not be empty; matrix rows start at
    // 1.
    set.inputs = std::make_unique<dynamat>(n, static_cast<std::int16_t>(patterns[0].input.size()));
    set.desired =
        std::make_unique<dynamat>(n, static_cast<std::int16_t>(patterns[0].desired.size()));
    for (std::int16_t i = 1; i <= n; ++i) {
        const pattern& p = patterns[static_cast<std::size_t>(i - 1)];
        std::copy(p.input.begin(), p.input.end(), set.inputs->row(i).data());
        std::copy(p.desired.begin(), p.desired.end(), set.desired->row(i).data());
    }
    return set;
}

double trainours(feedforward& net, patternset& set, long count, dynavec& errors)
{
    const epochorder order(set.count());
    trainingwatch watch;
    const auto start = clock_type::now();
    // Only whole epochs run: a count of 2500 over 1000 patterns gives 2 epochs, and the other 500
    // are dropped.
    for (long epochs = count / set.count(); epochs > 0; --epochs)
        train_epoch(net, *set.inputs, *set.desired, errors, order, watch);
    return seconds_since(start);
}

errorreport errorsofours(feedforward& net, const std::vector<pattern>& patterns,
                         const patternset& set)
{
    errorreport r;
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        net.run(set.inputs->row(static_cast<std::int16_t>(k + 1)));
        for (int o = 0; o < net.output_count(); ++o) {
            const double y = net.output_value(o);
            const double e = patterns[k].desired[static_cast<std::size_t>(o)] - y;
            r.mse += e * e;
            if (k == 0) r.first.push_back(y);
        }
    }
    // This is the mean over every output of every pattern: with 4 patterns of 1 output, the summed
    // squares are divided by 4.
    r.mse /= static_cast<double>(patterns.size() * patterns[0].desired.size());
    return r;
}

std::unique_ptr<backpropnet> trainedbiggest()
{
    std::unique_ptr<backpropnet> net = makeours(biggest);
    if (!net) return nullptr;
    const std::vector<pattern> patterns = makepatterns(biggest);
    patternset set = patternsetof(patterns);
    dynavec errors(static_cast<std::int16_t>(biggest.nout));
    // A count equal to the pattern count gives exactly one epoch.
    trainours(*net, set, static_cast<long>(patterns.size()), errors);
    return net;
}

} // namespace netbench
