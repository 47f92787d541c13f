// learn: the training step after run. The output deltas, then the hidden
// deltas and every weight step, row by row with the vector kernels
// (hidden_rows_step, input_rows_step), each split between worker threads for
// a large network; a network whose hidden and output layers are both
// narrower than a vector has a learn of its own (narrownet.hpp).
// learn_then_run (runpass.cpp) takes the hidden rows' step from here. The
// plain algorithm that all of them must match to the bit is
// tests/backprop/literal_backprop.hpp.
//
// Whatever calls a function built twice (GNAT_CLONED, backprop/kernels.hpp)
// is in the same file, below it.

#include <cstdint>
#include <new>

#include "backprop/backpropnet.hpp"
#include "backprop/layersteps.hpp"
#include "backprop/narrownet.hpp"
#include "backprop/workerteam.hpp"
#include "core/neterror.hpp"

using namespace backprop_steps;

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
