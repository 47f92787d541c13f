#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <typeinfo>
#include <utility>

#include "backprop/backpropnet.hpp"
#include "backprop/kernels.hpp"
#include "backprop/workerteam.hpp"
#include "core/elementary.hpp"
#include "core/neterror.hpp"
#include "core/transfer.hpp"

// run, propagate, learn and learn_then_run. The layer steps that do the
// work come three ways: layer_step, learn_step and step_and_fire_hidden
// (learn_then_run's pass over the input rows) with the vector kernels of
// backprop/kernels.hpp; narrow_step, with plain loops, for one layer
// narrower than a vector; and narrow_net, written out for each shape, when
// both the hidden and the output layer are that narrow (a tiny network is
// all call and loop overhead). All of them round alike.

using namespace backprop_kernels;

// GCC notes that the kernels' v4d values would pass differently with AVX,
// at the calls in this file and at its last token (where it lays out their
// bodies), which no push and pop can reach; clang notes them inside the
// header's own push and pop. Every kernel is inlined and no call passes a
// vector, so the note does not apply anywhere in this file.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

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
    return threads == 1 ? 1 : std::max(1, std::min(4 * threads, units / 8));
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

} // namespace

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

std::size_t backpropnet::fused_sums_offset() const
{
    const std::size_t used =
        static_cast<std::size_t>(nhidden) + 2 * static_cast<std::size_t>(noutput);
    return (used + cache_line_doubles - 1) / cache_line_doubles * cache_line_doubles;
}

std::size_t backpropnet::scratch_size() const
{
    // Room to start at a cache line (see scratch).
    return fused_sums_offset() + static_cast<std::size_t>(nhidden) + cache_line_doubles;
}

double* backpropnet::scratch()
{
    // The threads' shares of the sums start at multiples of eight from here:
    // each share has cache lines of its own, which another thread's stores
    // never take away mid-sum.
    const auto address = reinterpret_cast<std::uintptr_t>(scratch_.data());
    const std::uintptr_t line = cache_line_doubles * sizeof(double);
    return scratch_.data() + ((line - address % line) % line) / sizeof(double);
}

bool backpropnet::prepare_scratch()
{
    try {
        scratch_.assign(scratch_size(), 0.0);
    } catch (const std::bad_alloc&) {
        neterror = neterror_no_space;
        return false;
    }
    return true;
}

inline bool backpropnet::scratch_ready()
{
    return scratch_.size() == scratch_size() || prepare_scratch();
}

inline bool backpropnet::ready() { return has_parts() && scratch_ready(); }

GNAT_KERNEL void backpropnet::fire_sums(int first, int ndest, const double* s, bool publish)
{
    // Four neurons at a time: four sigmoids share the vector steps of their
    // exp and their division. Any other transfer function, or an argument
    // at exp's edges, goes one by one.
    int d = 0;
    for (; d + 4 <= ndest; d += 4) {
        neuron* q[4];
        bool sigmoids = true;
        for (int k = 0; k < 4; ++k) {
            q[k] = &nth_neuron(first + d + k);
            sigmoids = sigmoids && q[k]->transfer == transfer::sigmoid;
        }
        const double gain[4] = {q[0]->gain, q[1]->gain, q[2]->gain, q[3]->gain};
        double y[4];
        if (sigmoids && sigmoid4(s + d, gain, y)) {
            for (int k = 0; k < 4; ++k) {
                q[k]->activation = s[d + k];
                q[k]->newoutput = y[k];
            }
        } else {
            for (int k = 0; k < 4; ++k)
                fire_inline(*q[k], s[d + k]);
        }
        if (publish)
            for (int k = 0; k < 4; ++k)
                q[k]->publish();
    }
    for (; d < ndest; ++d) {
        neuron& m = nth_neuron(first + d);
        fire_inline(m, s[d]);
        if (publish) m.publish();
    }
}

GNAT_CLONED void backpropnet::layer_step(int from, int to, int first, int ndest, bool publish,
                                         double* s)
{
    // Row-major: each source row adds its term to every destination's sum,
    // so every sum still adds its sources in order, the offset neuron last.
    const int n = count();
    const int col = first - 1;
    int i = from;
    if (i <= to) {
        first_terms(s, output_of(i), weight_row(i) + col, ndest);
        ++i;
    } else {
        for (int d = 0; d < ndest; ++d)
            s[d] = 0.0;
    }
    // Eight sources at a time, then four, then one by one: the same order.
    double x[8];
    const double* w[8];
    const auto gather = [&](int k) {
        for (int r = 0; r < k; ++r) {
            x[r] = output_of(i + r);
            w[r] = weight_row(i + r) + col;
        }
    };
    for (; i + 7 <= to; i += 8) {
        gather(8);
        add_terms_block<8>(s, x, w, ndest);
    }
    for (; i + 3 <= to; i += 4) {
        gather(4);
        add_terms_block<4>(s, x, w, ndest);
    }
    for (; i <= to; ++i)
        add_terms(s, output_of(i), weight_row(i) + col, ndest);
    add_terms(s, output_of(n), weight_row(n) + col, ndest);
    fire_sums(first, ndest, s, publish);
}

inline void backpropnet::narrow_step(int from, int to, int first, int ndest, bool publish)
{
    // Each sum whole in a register, column by column, fired at once.
    const int n = count();
    const int col = first - 1;
    for (int d = 0; d < ndest; ++d) {
        double t = 0.0;
        for (int i = from; i <= to; ++i)
            t = t + output_of(i) * weight_row(i)[col + d];
        t = t + output_of(n) * weight_row(n)[col + d];
        neuron& m = nth_neuron(first + d);
        fire_inline(m, t);
        if (publish) m.publish();
    }
}

inline void backpropnet::fire_layer(int from, int to, int first, int ndest, bool publish)
{
    if (ndest < vector_width) return narrow_step(from, to, first, ndest, publish);
    double* s = scratch();
    const int parts = parts_for(static_cast<long>(to - from + 2) * ndest, sum_cost, ndest);
    if (parts == 1) return layer_step(from, to, first, ndest, publish, s);
    // Each part sums and fires destinations of its own.
    worker_team::run_parts(parts, [&](int part, int nparts) {
        const auto [d0, d1] = share(ndest, part, nparts);
        layer_step(from, to, first + d0, d1 - d0, publish, s + d0);
    });
}

void backpropnet::propagate()
{
    if (!ready()) return;
    fire_layer(1, ninput, firsthidden(), nhidden, false);
    fire_layer(firsthidden(), firstoutput() - 1, firstoutput(), noutput, false);
}

namespace {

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

// Networks whose hidden and output layers both hold fewer neurons than a
// vector (NH and NO of 1 .. 3): a tiny network is nothing but overhead
// around a few dozen operations, so run and learn are written out for each
// such shape, with the sums in registers and the deltas in locals (which no
// weight store can touch). The sums and steps are those of the wide paths,
// in the same order.
template <int NH, int NO> struct narrow_net {
    static double* weights_of(backpropnet& net, int i)
    {
        return net.weights->row(static_cast<std::int16_t>(i)).data();
    }
    static double* changes_of(backpropnet& net, int i)
    {
        return net.lastchange->row(static_cast<std::int16_t>(i)).data();
    }
    static neuron& nth(backpropnet& net, int i)
    {
        return net.neuron_at(static_cast<std::int16_t>(i));
    }

    static void run(backpropnet& net, const dynavec& input)
    {
        const int nin = net.ninput;
        const int n = net.count();
        const int hidcol = nin; // 0-based column of the first hidden neuron
        const int outcol = nin + NH;

        // Each input fired (unless the pattern's length is wrong: code 8 and
        // the inputs keep their values) and published, then its terms added
        // to the hidden sums, source by source as in every other path.
        const bool fits = net.infield->count() == input.count();
        if (!fits) neterror = neterror_data_length;
        const int nx = fits ? input.count() : 0;
        const double* x = input.data();
        double t[NH];
        for (int d = 0; d < NH; ++d)
            t[d] = 0.0;
        for (int i = 1; i <= nin; ++i) {
            neuron& m = nth(net, i);
            if (i <= nx) fire_inline(m, x[i - 1]);
            m.publish();
            const double y = m.output;
            const double* w = weights_of(net, i) + hidcol;
            for (int d = 0; d < NH; ++d)
                t[d] = t[d] + y * w[d];
        }
        neuron& offset = nth(net, n);
        offset.publish();
        const double one = offset.output;
        const double* woff = weights_of(net, n);

        neuron* hidden[NH];
        double u[NO];
        for (int o = 0; o < NO; ++o)
            u[o] = 0.0;
        for (int d = 0; d < NH; ++d) {
            hidden[d] = &nth(net, nin + 1 + d);
            fire_inline(*hidden[d], t[d] + one * woff[hidcol + d]);
            hidden[d]->publish();
        }
        for (int d = 0; d < NH; ++d) {
            const double y = hidden[d]->output;
            const double* w = weights_of(net, nin + 1 + d) + outcol;
            for (int o = 0; o < NO; ++o)
                u[o] = u[o] + y * w[o];
        }
        for (int o = 0; o < NO; ++o) {
            neuron& m = nth(net, nin + NH + 1 + o);
            fire_inline(m, u[o] + one * woff[outcol + o]);
            m.publish();
        }
    }

    static void learn(backpropnet& net, const dynavec& errorvector)
    {
        const int nin = net.ninput;
        const int n = net.count();
        const int fh = nin + 1;
        const int fo = nin + NH + 1;
        const double rate = net.learnrate;
        const double mom = net.momentum;
        double ld[NH + NO]; // learnrate * delta, hidden then output
        double dout[NO];
        set_output_deltas(net, errorvector, rate, NO, ld + NH, dout);

        // Each hidden row's sum over its weights before their step, as each
        // is stepped.
        for (int h = 0; h < NH; ++h) {
            neuron& m = nth(net, fh + h);
            double* w = weights_of(net, fh + h) + (fo - 1);
            double* lc = changes_of(net, fh + h) + (fo - 1);
            const double x = m.output;
            double s = 0.0;
            for (int k = 0; k < NO; ++k) {
                double a = w[k];
                s = s + a * dout[k];
                step_weight(a, lc[k], ld[NH + k], x, mom);
                w[k] = a;
            }
            set_hidden_delta(m, s, rate, ld[h]);
        }
        const auto step_row = [&](int i, const double* l, int ncol) {
            double* w = weights_of(net, i) + (fh - 1);
            double* lc = changes_of(net, i) + (fh - 1);
            const double x = nth(net, i).output;
            for (int k = 0; k < ncol; ++k)
                step_weight(w[k], lc[k], l[k], x, mom);
        };
        step_row(n, ld, NH + NO);
        for (int i = 1; i <= nin; ++i)
            step_row(i, ld, NH);
    }
};

inline bool is_narrow(const backpropnet& net)
{
    return net.nhidden < vector_width && net.noutput < vector_width;
}

// Calls f.template operator()<NH, NO>() for the network's narrow shape: a
// switch the compiler can see through, so that the shape's code is inlined
// into run and learn.
template <class F> GNAT_KERNEL void with_narrow_shape(const backpropnet& net, F&& f)
{
    switch ((net.nhidden - 1) * 3 + (net.noutput - 1)) {
    case 0: return f.template operator()<1, 1>();
    case 1: return f.template operator()<1, 2>();
    case 2: return f.template operator()<1, 3>();
    case 3: return f.template operator()<2, 1>();
    case 4: return f.template operator()<2, 2>();
    case 5: return f.template operator()<2, 3>();
    case 6: return f.template operator()<3, 1>();
    case 7: return f.template operator()<3, 2>();
    default: return f.template operator()<3, 3>();
    }
}

} // namespace

void backpropnet::fire_inputs(const dynavec& input)
{
    if (infield->count() != input.count()) {
        neterror = neterror_data_length; // the inputs keep their values; the passes still run
        return;
    }
    const double* x = input.data();
    for (std::int16_t k = 0; k < infield->count(); ++k)
        fire_inline(*infield->at(k), x[k]);
}

void backpropnet::publish_sources()
{
    for (int i = 1; i <= ninput; ++i)
        nth_neuron(i).publish();
    nth_neuron(count()).publish();
}

void backpropnet::run(const dynavec& input)
{
    if (!has_parts()) return;
    if (is_narrow(*this))
        return with_narrow_shape(*this,
                                 [&]<int NH, int NO>() { narrow_net<NH, NO>::run(*this, input); });
    if (!scratch_ready()) return;

    // Three updates (publish all, then the layered pass) move the signal one
    // layer each. Inputs and the offset neuron are never fired by the pass
    // and the hidden layer's sums see the same outputs every time, so one
    // pass that publishes each layer before the next one reads it ends in the
    // same state: the recomputed values are the same values.
    fire_inputs(input);
    publish_sources();
    fire_layer(1, ninput, firsthidden(), nhidden, true);
    fire_layer(firsthidden(), firstoutput() - 1, firstoutput(), noutput, true);
}

namespace {

// What both learn steps read of the network, taken once: the neuron count,
// the layer sizes and first neurons, the rates, and the scratch rows
// (learnrate * delta of neurons firsthidden() .. N - 1, then the output deltas).
struct learnview {
    int n, nh, no, fh, fo;
    double rate, mom;
    double* ld;
    const double* dout;
};

inline learnview learn_view(const backpropnet& net, double* scratch)
{
    return {net.count(),       net.nhidden,       net.noutput,
            net.firsthidden(), net.firstoutput(), net.learnrate,
            net.momentum,      scratch,           scratch + net.nhidden + net.noutput};
}

} // namespace

GNAT_CLONED void backpropnet::hidden_rows_step(int h0, int h1)
{
    const auto [n, nh, no, fh, fo, rate, mom, ld, dout] = learn_view(*this, scratch());

    // Hidden deltas and the hidden -> output step together, row by row: row
    // h's sum uses only row h's weights, so it is taken before that row is
    // stepped and still sees the weights as they were before this call. The
    // rows go from the last to the first, and the input rows after them, so
    // that the next run finds the rows it starts with still in the cache:
    // the rows do not depend on each other, so the order is the cache's
    // alone. The rows beyond a multiple of four go one by one, then blocks
    // of four.
    const int outcol = fo - 1; // 0-based column of the first output neuron
    int h = h1;
    while ((h - h0) % 4 != 0) {
        --h;
        const int i = fh + h;
        const double s = dot(weight_row(i) + outcol, dout, no);
        step_weights(weight_row(i) + outcol, change_row(i) + outcol, ld + nh, output_of(i), mom,
                     no);
        set_hidden_delta(nth_neuron(i), s, rate, ld[h]);
    }
    while (h > h0) {
        h -= 4;
        double* w[4];
        double* lc[4];
        double x[4];
        double s[4];
        for (int q = 0; q < 4; ++q) {
            const int i = fh + h + q;
            w[q] = weight_row(i) + outcol;
            lc[q] = change_row(i) + outcol;
            x[q] = output_of(i);
        }
        dot_and_step4(w, lc, x, ld + nh, dout, mom, no, s);
        for (int q = 0; q < 4; ++q)
            set_hidden_delta(nth_neuron(fh + h + q), s[q], rate, ld[h + q]);
    }
}

GNAT_CLONED void backpropnet::input_rows_step(int i0, int i1, bool with_offset)
{
    const auto [n, nh, no, fh, fo, rate, mom, ld, dout] = learn_view(*this, scratch());

    // Offset -> every hidden and output neuron, then input -> hidden, each
    // input row asking the cache for the row stepped after it, the one
    // below. The last row asks for itself: the row below is another part's,
    // or there is none (weight_row(0) would point before the matrix).
    const int hidcol = fh - 1;
    if (with_offset)
        step_weights(weight_row(n) + hidcol, change_row(n) + hidcol, ld, output_of(n), mom,
                     nh + no);
    for (int i = i1; i >= i0; --i) {
        const int next = i > i0 ? i - 1 : i;
        step_and_fetch(weight_row(i) + hidcol, change_row(i) + hidcol, ld, output_of(i), mom, nh,
                       weight_row(next) + hidcol, change_row(next) + hidcol);
    }
}

void backpropnet::step_hidden_rows()
{
    const int nh = nhidden;
    const int parts = parts_for(static_cast<long>(nh) * noutput, step_cost, nh);
    if (parts == 1) return hidden_rows_step(0, nh);
    worker_team::run_parts(parts, [&](int part, int nparts) {
        const auto [h0, h1] = share(nh, part, nparts);
        hidden_rows_step(h0, h1);
    });
}

void backpropnet::learn_step()
{
    // Two jobs, each split between threads for a large network: every hidden
    // delta is needed before the input rows step.
    step_hidden_rows();
    const int nh = nhidden;
    const int parts = parts_for(static_cast<long>(ninput) * nh, step_cost, ninput);
    if (parts == 1) {
        input_rows_step(1, ninput, true);
    } else {
        worker_team::run_parts(parts, [&](int part, int nparts) {
            const auto [r0, r1] = share(ninput, part, nparts);
            input_rows_step(r0 + 1, r1, part == 0);
        });
    }
}

void backpropnet::learn(const dynavec& errorvector)
{
    if (!has_parts()) return;
    if (is_narrow(*this))
        return with_narrow_shape(
            *this, [&]<int NH, int NO>() { narrow_net<NH, NO>::learn(*this, errorvector); });
    if (!scratch_ready()) return;
    // scratch_: learnrate * delta of neurons firsthidden() .. N - 1 (exact:
    // the change is evaluated as (learnrate * delta) * output + momentum *
    // lastchange), then the output deltas again.
    double* ld = scratch();
    set_output_deltas(*this, errorvector, learnrate, noutput, ld + nhidden, ld + nhidden + noutput);
    learn_step();
}

GNAT_CLONED void backpropnet::step_and_fire_hidden(int d0, int d1, double* s)
{
    const int n = count();
    const int nd = d1 - d0;
    const int col = firsthidden() - 1 + d0;
    const double* ld = scratch() + d0;
    const double mom = momentum;
    double xold[4], xnew[4];
    double* w[4];
    double* lc[4];
    const auto gather = [&](int i, int k) {
        for (int r = 0; r < k; ++r) {
            const neuron& m = nth_neuron(i + r);
            xold[r] = m.output;
            xnew[r] = m.newoutput;
            w[r] = weight_row(i + r) + col;
            lc[r] = change_row(i + r) + col;
        }
    };
    // The sums take their sources in order, the offset neuron last, as in
    // layer_step; the steps are those of input_rows_step.
    gather(1, 1);
    step_then_add<1, true>(s, xold, xnew, w, lc, ld, mom, nd);
    int i = 2;
    for (; i + 3 <= ninput; i += 4) {
        gather(i, 4);
        step_then_add<4, false>(s, xold, xnew, w, lc, ld, mom, nd);
    }
    for (; i <= ninput; ++i) {
        gather(i, 1);
        step_then_add<1, false>(s, xold, xnew, w, lc, ld, mom, nd);
    }
    gather(n, 1);
    step_then_add<1, false>(s, xold, xnew, w, lc, ld, mom, nd);
    fire_sums(firsthidden() + d0, nd, s, true);
}

void backpropnet::learn_then_run(const dynavec& errorvector, const dynavec& nextinput)
{
    // The pass below is run's own; a class with a run of its own gets it.
    if (typeid(*this) != typeid(backpropnet) || nhidden < vector_width) {
        learn(errorvector);
        run(nextinput);
        return;
    }
    if (!ready()) return;
    const int n = count();
    const int nh = nhidden;
    double* ld = scratch();
    set_output_deltas(*this, errorvector, learnrate, noutput, ld + nh, ld + nh + noutput);
    step_hidden_rows();

    // The inputs are fired for the next pattern but published only after
    // the pass, which steps their rows with the outputs of this one.
    fire_inputs(nextinput);
    double* s = scratch() + fused_sums_offset();
    const int parts = parts_for(static_cast<long>(ninput + 1) * nh, step_cost, nh);
    if (parts == 1) {
        step_and_fire_hidden(0, nh, s);
    } else {
        // By destination columns, as run splits the hidden layer: each part
        // steps and sums columns of its own.
        worker_team::run_parts(parts, [&](int part, int nparts) {
            const auto [d0, d1] = share(nh, part, nparts);
            step_and_fire_hidden(d0, d1, s + d0);
        });
    }
    const int outcol = firstoutput() - 1;
    step_weights(weight_row(n) + outcol, change_row(n) + outcol, ld + nh, output_of(n), momentum,
                 noutput);
    publish_sources();
    fire_layer(firsthidden(), firstoutput() - 1, firstoutput(), noutput, true);
}
