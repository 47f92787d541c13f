// One pattern's run + learn, the network's own code against the plain
// algorithm of the tests (tests/backprop/literal_backprop.hpp), on 2-2-1,
// 100-100-10 and 999-999-999 networks with sigmoid hidden and output layers.
//
//   backpropbench --benchmark_filter=999   (the plain 999-999-999 takes long)

#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "backprop/backpropnet.hpp"
#include "backprop/literal_backprop.hpp"
#include "core/random.hpp"

namespace {

// One training example: the input vector and the desired outputs that learning is measured
// against.
struct pattern {
    dynavec input;
    dynavec desired;
};

std::vector<pattern> makepatterns(int ninput, int noutput)
{
    // The fixed seed 3 gives both benchmark variants the same four patterns for a shape. Inputs
    // are uniform in [-1, 1) and targets in [0, 1). Each vector is filled through put at places 1
    // through n.
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> inputs(-1.0, 1.0);
    std::uniform_real_distribution<double> targets(0.0, 1.0);
    std::vector<pattern> patterns;
    for (int p = 0; p < 4; ++p) {
        pattern x{dynavec(static_cast<std::int16_t>(ninput)),
                  dynavec(static_cast<std::int16_t>(noutput))};
        for (std::int16_t k = 1; k <= ninput; ++k)
            x.input.put(k, inputs(gen));
        for (std::int16_t k = 1; k <= noutput; ++k)
            x.desired.put(k, targets(gen));
        patterns.push_back(std::move(x));
    }
    return patterns;
}

template <bool fast> void runlearn(benchmark::State& state)
{
    const auto ninput = static_cast<std::int16_t>(state.range(0));
    const auto nhidden = static_cast<std::int16_t>(state.range(1));
    const auto noutput = static_cast<std::int16_t>(state.range(2));
    // Seeding before the net is built and shaken makes every run of a shape start from the same
    // seed.
    seed_random(1);
    backpropnet net(ninput, nhidden, noutput, 0.1, 0.5);
    net.shake(0.5);
    const std::vector<pattern> patterns = makepatterns(ninput, noutput);
    dynavec errors(noutput);

    std::size_t p = 0;
    for (auto _ : state) {
        // Cycles through the four patterns, so the fifth iteration uses the first pattern again.
        const pattern& x = patterns[p++ % patterns.size()];
        if constexpr (fast)
            net.run(x.input);
        else
            literal::run(net, x.input);
        // Each error is desired minus actual output. The error vector is read 0-based through
        // data(), and output neurons are numbered from firstoutput(), so k = 0 pairs with the
        // first output neuron.
        for (std::int16_t k = 0; k < noutput; ++k)
            errors.data()[k] =
                x.desired.data()[k] -
                net.neuron_at(static_cast<std::int16_t>(net.firstoutput() + k)).output;
        if constexpr (fast)
            net.learn(errors);
        else
            literal::learn(net, errors);
    }
    // Reading a learned weight after the loop keeps the compiler from discarding the training
    // work.
    benchmark::DoNotOptimize(net.weights->row(1).data()[0]);
    const double n = net.count();
    // Reports the square of the net's count() beside the timings.
    state.counters["weights"] = n * n;
}

void fast(benchmark::State& state) { runlearn<true>(state); }
void literal_reference(benchmark::State& state) { runlearn<false>(state); }

} // namespace

// Each Args triple gives ninput, nhidden and noutput, which runlearn reads as range(0), range(1)
// and range(2).
BENCHMARK(fast)
    ->Args({2, 2, 1})
    ->Args({100, 100, 10})
    ->Args({999, 999, 999})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(literal_reference)
    ->Args({2, 2, 1})
    ->Args({100, 100, 10})
    ->Args({999, 999, 999})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
