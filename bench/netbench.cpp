// Our backpropagation network against FANN (double precision) on the same
// networks, weights and patterns, then the cost of a 999-999-999 network file
// and the peak memory of a run that trains, saves and loads such a network.
// The three-layer shapes race our backpropnet, the shapes of several hidden
// layers (2-8-8-1 and up) our layerednet, each against FANN's standard
// network of the same layers.
//
//   netbench                 (every shape, the files and the memory; about a minute)
//   netbench 2-2-1 999-999-999 2-8-8-1   (only the shapes named, for profiling)
//
// Training: logistic hidden layers, identity output, learning rate 2^-10,
// momentum 0.5, one step per pattern. Ours is timed as the programs use it
// (run, the error vector, learn_then_run); FANN with fann_train in
// incremental mode.
// Each round times both on the same number of patterns, in alternating
// order; a line gives the medians over the rounds of each side's connection
// updates per second (connections = (nin+1)*nhid + (nhid+1)*nout, and so on
// for every gap between adjacent layers) and of the per-round ratio
// ours / FANN. Ours is timed twice: as the toolkit runs it
// (ratio, with its worker threads where a layer is large enough) and on one
// thread (ratio_1t).
//
// Files: save_s and load_s against plainwrite_s, one buffered write of as
// many bytes; plainsync_s is that write waited for until it is on the disk,
// as a save waits for its file before it replaces the old one.
//
// The settings and shapes both sides share are in netbench_common, each side
// in netbench_ours and netbench_fann, the file and memory runs in
// netbench_files and netbench_memory.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "backprop/startup.hpp"
#include "backprop/workerteam.hpp"
#include "training/patternset.hpp"
#include "vectors/dynavec.hpp"

#include "netbench_common.hpp"
#include "netbench_fann.hpp"
#include "netbench_files.hpp"
#include "netbench_memory.hpp"
#include "netbench_ours.hpp"

using namespace netbench;

namespace {

// Connection updates in one timed side of a round; the pattern count is
// rounded up to whole epochs.
constexpr double updates_per_round = 5.0e7;

// Times our network against FANN's on one shape and prints its line; false
// when the two do not start alike or do not both learn. Net is backpropnet
// or layerednet, S its shape.
template <class Net, class S>
bool race(const S& s, Net& ours, fann* theirs, std::vector<pattern>& patterns, patternset& set)
{
    // Same weights, same function: the outputs agree up to the order of
    // FANN's sums.
    const errorreport ours0 = errorsofours(ours, patterns, set);
    const errorreport fann0 = errorsoffann(theirs, patterns);
    for (std::size_t o = 0; o < ours0.first.size(); ++o)
        if (std::abs(ours0.first[o] - fann0.first[o]) > 1e-9 * (1.0 + std::abs(ours0.first[o]))) {
            std::fprintf(stderr, "netbench: %s: output %zu differs at the start: %.17g %.17g\n",
                         name(s).c_str(), o + 1, ours0.first[o], fann0.first[o]);
            return false;
        }

    const double conns = connections(s);
    const long epoch = static_cast<long>(patterns.size());
    const long epochs = std::max(1L, std::lround(std::ceil(updates_per_round / conns / epoch)));
    const long count = epochs * epoch;
    dynavec errors(ours.output_count());

    // One untimed round brings caches, pages and clocks up.
    trainours(ours, set, count, errors);
    trainfann(theirs, patterns, count);

    // Ours twice a round: with the toolkit's threads (the default, the
    // machine's cores) and with one thread.
    const int threads = training_threads();
    const auto timeours = [&](int n) {
        set_training_threads(n);
        const double t = trainours(ours, set, count, errors);
        set_training_threads(threads);
        return t;
    };
    std::vector<double> oursrate, fannrate, ratio, ratio1t;
    for (int r = 0; r < s.rounds; ++r) {
        double tours, tours1, tfann;
        if (r % 2 == 0) {
            tours = timeours(threads);
            tfann = trainfann(theirs, patterns, count);
            tours1 = timeours(1);
        } else {
            tours1 = timeours(1);
            tfann = trainfann(theirs, patterns, count);
            tours = timeours(threads);
        }
        const double updates = conns * static_cast<double>(count);
        oursrate.push_back(updates / tours / 1e6);
        fannrate.push_back(updates / tfann / 1e6);
        ratio.push_back(tfann / tours);
        ratio1t.push_back(tfann / tours1);
    }

    const errorreport ours1 = errorsofours(ours, patterns, set);
    const errorreport fann1 = errorsoffann(theirs, patterns);
    std::fprintf(stderr,
                 "netbench: %s: %ld patterns a round; mean squared error ours %.6g -> %.6g, "
                 "FANN %.6g -> %.6g\n",
                 name(s).c_str(), count, ours0.mse, ours1.mse, fann0.mse, fann1.mse);
    std::printf("shape=%s ours_mcups=%.1f fann_mcups=%.1f ratio=%.2f ratio_1t=%.2f threads=%d\n",
                name(s).c_str(), median(oursrate), median(fannrate), median(ratio), median(ratio1t),
                threads);
    std::fflush(stdout);
    if (!(ours1.mse < ours0.mse) || !(fann1.mse < fann0.mse)) {
        std::fprintf(stderr, "netbench: %s: the error did not fall\n", name(s).c_str());
        return false;
    }
    return true;
}

// Makes both networks for a shape (of either kind) and races them; false
// when a network cannot be made or the race fails.
template <class S> bool benchshape(const S& s)
{
    std::vector<pattern> patterns = makepatterns(inputs(s), outputs(s));
    patternset set = patternsetof(patterns);
    auto ours = makeours(s);
    if (!ours) {
        std::fprintf(stderr, "netbench: %s: our network cannot be made\n", name(s).c_str());
        return false;
    }
    fann_ptr theirs = makefann(s, *ours);
    if (!theirs) {
        std::fprintf(stderr, "netbench: %s: FANN's network cannot be made\n", name(s).c_str());
        return false;
    }
    return race(s, *ours, theirs.get(), patterns, set);
}

} // namespace

int main(int argc, char** argv)
{
    init_toolkit();

    if (argc > 1) {
        bool ok = true;
        for (int a = 1; a < argc; ++a) {
            const auto named = [&](const auto& x) { return name(x) == argv[a]; };
            const auto s = std::find_if(std::begin(shapes), std::end(shapes), named);
            const auto l = std::find_if(std::begin(layeredshapes), std::end(layeredshapes), named);
            if (s != std::end(shapes)) {
                ok = benchshape(*s) && ok;
            } else if (l != std::end(layeredshapes)) {
                ok = benchshape(*l) && ok;
            } else {
                std::fprintf(stderr, "netbench: no shape %s\n", argv[a]);
                return 2;
            }
        }
        return ok ? 0 : 1;
    }

    // First, while this process is still small.
    const double peak = peakmemory();

    bool ok = true;
    for (const shape& s : shapes)
        ok = benchshape(s) && ok;
    for (const layeredshape& s : layeredshapes)
        ok = benchshape(s) && ok;
    ok = benchfiles() && ok;
    if (peak < 0) {
        std::printf("peak_rss_mb=unavailable\n");
        std::fprintf(stderr, "netbench: the memory run failed\n");
        ok = false;
    } else {
        std::printf("peak_rss_mb=%.1f\n", peak);
    }
    return ok ? 0 : 1;
}
