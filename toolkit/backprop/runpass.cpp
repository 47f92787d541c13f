// run, propagate and learn_then_run: the passes forward, which every
// training step and every answer of a network takes. A layer is summed row
// by row with the vector kernels (layer_step), or column by column in plain
// loops when it is narrower than a vector (narrow_step); a network whose
// hidden and output layers are both that narrow has a run of its own
// (narrownet.hpp). learn_then_run folds a learn into the next run: each
// input -> hidden weight is stepped and then, in the same visit, used for the
// next pattern's sums (step_and_fire_hidden). The plain algorithm that all of
// them must match to the bit is tests/backprop/literal_backprop.hpp.
//
// Whatever calls a function built twice (GNAT_CLONED, backprop/kernels.hpp)
// is in the same file, below it.

#include <cstdint>
#include <typeinfo>

#include "backprop/backpropnet.hpp"
#include "backprop/layersteps.hpp"
#include "backprop/narrownet.hpp"
#include "backprop/workerteam.hpp"
#include "core/neterror.hpp"

using namespace backprop_steps;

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
