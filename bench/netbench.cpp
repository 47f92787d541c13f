// Our backpropagation network against FANN (double precision) on the same
// networks, weights and patterns, then the cost of a 999-999-999 network file
// and the peak memory of a run that trains, saves and loads such a network.
//
//   netbench                 (every shape, the files and the memory; about a minute)
//   netbench 2-2-1 999-999-999   (only the shapes named, for profiling)
//
// Training: logistic hidden layer, identity output, learning rate 2^-10,
// momentum 0.5, one step per pattern. Ours is timed as the programs use it
// (run, the error vector, learn_then_run); FANN with fann_train in
// incremental mode.
// Each round times both on the same number of patterns, in alternating
// order; a line gives the medians over the rounds of each side's connection
// updates per second (connections = (nin+1)*nhid + (nhid+1)*nout) and of the
// per-round ratio ours / FANN. Ours is timed twice: as the toolkit runs it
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

// Times one shape and prints its line; false when a network cannot be made
// or the two do not start alike or do not both learn.
bool benchshape(const shape& s)
{
    std::vector<pattern> patterns = makepatterns(s);
    patternset set = patternsetof(patterns);
    std::unique_ptr<backpropnet> ours = makeours(s);
    if (!ours) {
        std::fprintf(stderr, "netbench: %s: our network cannot be made\n", name(s).c_str());
        return false;
    }
    fann_ptr theirs = makefann(s, *ours);
    if (!theirs) {
        std::fprintf(stderr, "netbench: %s: FANN's network cannot be made\n", name(s).c_str());
        return false;
    }

    // Same weights, same function: the outputs agree up to the order of
    // FANN's sums.
    const errorreport ours0 = errorsofours(*ours, patterns, set);
    const errorreport fann0 = errorsoffann(theirs.get(), patterns);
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
    dynavec errors(static_cast<std::int16_t>(s.nout));

    // One untimed round brings caches, pages and clocks up.
    trainours(*ours, set, count, errors);
    trainfann(theirs.get(), patterns, count);

    // Ours twice a round: with the toolkit's threads (the default, the
    // machine's cores) and with one thread.
    const int threads = training_threads();
    const auto timeours = [&](int n) {
        set_training_threads(n);
        const double t = trainours(*ours, set, count, errors);
        set_training_threads(threads);
        return t;
    };
    std::vector<double> oursrate, fannrate, ratio, ratio1t;
    for (int r = 0; r < s.rounds; ++r) {
        double tours, tours1, tfann;
        if (r % 2 == 0) {
            tours = timeours(threads);
            tfann = trainfann(theirs.get(), patterns, count);
            tours1 = timeours(1);
        } else {
            tours1 = timeours(1);
            tfann = trainfann(theirs.get(), patterns, count);
            tours = timeours(threads);
        }
        const double updates = conns * static_cast<double>(count);
        oursrate.push_back(updates / tours / 1e6);
        fannrate.push_back(updates / tfann / 1e6);
        ratio.push_back(tfann / tours);
        ratio1t.push_back(tfann / tours1);
    }

    const errorreport ours1 = errorsofours(*ours, patterns, set);
    const errorreport fann1 = errorsoffann(theirs.get(), patterns);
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

} // namespace

int main(int argc, char** argv)
{
    init_toolkit();

    if (argc > 1) {
        bool ok = true;
        for (int a = 1; a < argc; ++a) {
            const auto s = std::find_if(std::begin(shapes), std::end(shapes),
                                        [&](const shape& x) { return name(x) == argv[a]; });
            if (s == std::end(shapes)) {
                std::fprintf(stderr, "netbench: no shape %s\n", argv[a]);
                return 2;
            }
            ok = benchshape(*s) && ok;
        }
        return ok ? 0 : 1;
    }

    // First, while this process is still small.
    const double peak = peakmemory();

    bool ok = true;
    for (const shape& s : shapes)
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
