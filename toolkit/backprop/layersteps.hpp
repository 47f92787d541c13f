#pragma once

// What the files of the training loops share (runpass.cpp: run, propagate
// and learn_then_run; learnpass.cpp: learn; narrownet.hpp: the networks
// narrower than a vector), for those files alone. Everything here is inline
// so that it is compiled into each loop that uses it, in that file's AVX2
// and plain builds: a call across files here would cost a tiny network more
// than its arithmetic. The plain algorithm that every path must match to the
// bit is tests/backprop/literal_backprop.hpp.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "backprop/backpropnet.hpp"
#include "backprop/kernels.hpp"
#include "backprop/workerteam.hpp"
#include "core/elementary.hpp"
#include "core/transfer.hpp"
#include "vectors/dynavec.hpp"

// GCC notes that the kernels' v4d values would pass differently with AVX,
// at the calls in a file of the loops and at its last token (where it lays
// out their bodies), which no push and pop can reach; clang notes them
// inside the kernels' own push and pop. Every kernel is inlined and no call
// passes a vector, so the note does not apply anywhere in these files.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace backprop_steps {

using namespace backprop_kernels;

// fire(x), with the two transfer functions of the usual layers written out
// (the same expressions as theirs, so the same bits).
GNAT_KERNEL void fire_inline(neuron& m, double x)
{
    m.activation = x;
    const transfer_function f = m.transfer;
    if (f == transfer::sigmoid)
        m.newoutput = 1.0 / (elementary::exp(-(m.gain * x)) + 1.0);
    else if (f == transfer::linear)
        m.newoutput = m.gain * x;
    else if (f)
        m.newoutput = f(m.gain * x);
}

// The neuron's derivative partner at its published output, written out for
// the partners of the usual layers.
GNAT_KERNEL double slope(const neuron& m)
{
    const transfer_function f = m.derivative;
    const double y = m.output;
    if (f == transfer::dsigmoidfast) return (1.0 - y) * y;
    if (f == transfer::one) return 1.0;
    return f(y);
}

// Hidden neuron m's delta from s, the sum over its weights to the output
// layer times the output deltas; the delta it replaces becomes prevdelta, and
// ld := learnrate * delta for the weight steps.
GNAT_KERNEL void set_hidden_delta(neuron& m, double s, double rate, double& ld)
{
    m.prevdelta = m.delta;
    m.delta = slope(m) * s;
    ld = rate * m.delta;
}

// Output neuron k's delta from the error vector (a short vector is read
// through get, which records the missing elements and gives 0.0 for them):
// delta into the neuron and dout[k], learnrate * delta into ldout[k].
GNAT_KERNEL void set_output_deltas(backpropnet& net, const dynavec& errorvector, double rate,
                                   int no, double* ldout, double* dout)
{
    const int fo = net.firstoutput();
    const double* e = errorvector.data();
    const int ne = errorvector.count();
    for (int k = 0; k < no; ++k) {
        neuron& o = net.neuron_at(static_cast<std::int16_t>(fo + k));
        const double ek = k < ne ? e[k] : errorvector.get(static_cast<std::int16_t>(k + 1));
        o.delta = slope(o) * ek;
        dout[k] = o.delta;
        ldout[k] = rate * o.delta;
    }
}

// Doubles in a cache line.
constexpr int cache_line_doubles = 8;

// What a connection costs a job, in weight reads and writes: a layer's sums
// read each weight once; a weight step reads and writes the weight and its
// last change. A job that only sums needs four times the connections of
// one that steps before it pays for handing its parts to other threads.
constexpr long sum_cost = 1;
constexpr long step_cost = 4;

// How many parts a job of `connections` at `cost` each, over `units`
// destinations or rows, is split into: one below threaded_min_work() or
// with one training thread, else a few per thread (so that a thread the
// system keeps waiting leaves its share to the others), each part at least
// eight units.
inline int parts_for(long connections, long cost, int units)
{
    if (connections * cost < threaded_min_work()) return 1;
    const int threads = training_threads();
    if (threads == 1) return 1;
    // In long: four parts a thread of a count near the top of an int would
    // not fit in one.
    return static_cast<int>(std::max(1L, std::min(4L * threads, static_cast<long>(units / 8))));
}

// Units [begin, end) of part `part` of `parts`: nearly equal shares, each
// beginning at a multiple of eight (a cache line of doubles, two vectors),
// the last one taking the rest.
inline std::pair<int, int> share(int units, int part, int parts)
{
    const auto bound = [&](int p) {
        return p == parts ? units
                          : static_cast<int>(static_cast<long>(units) * p / parts) &
                                ~(cache_line_doubles - 1);
    };
    return {bound(part), bound(part + 1)};
}

} // namespace backprop_steps

inline bool backpropnet::has_parts() const
{
    // Called twice a pattern: the pointers first (the sizes read through
    // them), then the counts and sizes all compared at once, without a
    // branch each.
    if (!(infield && hiddenfield && outfield && offsetfield && weights && lastchange)) return false;
    const int n = ninput + nhidden + noutput + 1;
    return (ninput >= 1) & (nhidden >= 1) & (noutput >= 1) & (count() == n) &
           (weights->nrows() == n) & (weights->ncols() == n) & (lastchange->nrows() == n) &
           (lastchange->ncols() == n);
}

inline std::size_t backpropnet::fused_sums_offset() const
{
    using backprop_steps::cache_line_doubles;
    const std::size_t used =
        static_cast<std::size_t>(nhidden) + 2 * static_cast<std::size_t>(noutput);
    return (used + cache_line_doubles - 1) / cache_line_doubles * cache_line_doubles;
}

inline std::size_t backpropnet::scratch_size() const
{
    // Room to start at a cache line (see scratch).
    return fused_sums_offset() + static_cast<std::size_t>(nhidden) +
           backprop_steps::cache_line_doubles;
}

inline double* backpropnet::scratch()
{
    // The threads' shares of the sums start at multiples of eight from here:
    // each share has cache lines of its own, which another thread's stores
    // never take away mid-sum.
    const auto address = reinterpret_cast<std::uintptr_t>(scratch_.data());
    const std::uintptr_t line = backprop_steps::cache_line_doubles * sizeof(double);
    return scratch_.data() + ((line - address % line) % line) / sizeof(double);
}

inline bool backpropnet::scratch_ready()
{
    return scratch_.size() == scratch_size() || prepare_scratch();
}

inline bool backpropnet::ready() { return has_parts() && scratch_ready(); }
