// The toolkit's exp, atan, sin and cos against the C library's, in one run:
// each pair works through the same 1024 arguments, spread over the range that
// networks meet, and stores the results. The C library's functions are
// called as the program would call them (not inlined); ours are inlined, as
// in the training loops.

#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/elementary.hpp"

namespace {

std::vector<double> arguments(double low, double high)
{
    std::mt19937_64 gen(16);
    std::uniform_real_distribution<double> pick(low, high);
    std::vector<double> v(1024);
    for (double& x : v)
        x = pick(gen);
    return v;
}

template <class F> void run(benchmark::State& state, F f, double low, double high)
{
    const std::vector<double> in = arguments(low, high);
    std::vector<double> out(in.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i)
            out[i] = f(in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.size()));
}

// Through a pointer, so that the compiler cannot replace the call.
double (*volatile glibc_exp)(double) = std::exp;
double (*volatile glibc_atan)(double) = std::atan;
double (*volatile glibc_sin)(double) = std::sin;
double (*volatile glibc_cos)(double) = std::cos;

constexpr double half_pi = 0x1.921fb54442d18p0;

void exp_glibc(benchmark::State& s)
{
    const auto f = glibc_exp;
    run(s, f, -20.0, 20.0);
}
void exp_ours(benchmark::State& s)
{
    run(
        s, [](double x) { return elementary::exp(x); }, -20.0, 20.0);
}
void atan_glibc(benchmark::State& s)
{
    const auto f = glibc_atan;
    run(s, f, -4.0, 4.0);
}
void atan_ours(benchmark::State& s)
{
    run(
        s, [](double x) { return elementary::atan(x); }, -4.0, 4.0);
}
void sin_glibc(benchmark::State& s)
{
    const auto f = glibc_sin;
    run(s, f, -half_pi, half_pi);
}
void sin_ours(benchmark::State& s)
{
    run(
        s, [](double x) { return elementary::sin(x); }, -half_pi, half_pi);
}
void cos_glibc(benchmark::State& s)
{
    const auto f = glibc_cos;
    run(s, f, -half_pi, half_pi);
}
void cos_ours(benchmark::State& s)
{
    run(
        s, [](double x) { return elementary::cos(x); }, -half_pi, half_pi);
}

} // namespace

BENCHMARK(exp_glibc);
BENCHMARK(exp_ours);
BENCHMARK(atan_glibc);
BENCHMARK(atan_ours);
BENCHMARK(sin_glibc);
BENCHMARK(sin_ours);
BENCHMARK(cos_glibc);
BENCHMARK(cos_ours);

BENCHMARK_MAIN();
