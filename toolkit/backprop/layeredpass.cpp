// layerednet's run, learn and learn_then_run: the training loops of the
// layered network, with backpropnet's vector kernels (backprop/kernels.hpp)
// and worker threads. Every gap is a row-major block, row = sending neuron,
// so a layer is summed row by row, each source adding its term to the sums
// of all destinations (every sum still takes its sources in order, the
// offset neuron last), and the destinations of a large layer are split
// between threads. learn takes each hidden layer's deltas and steps the rows
// of the gap above it in one visit; learn_then_run also steps each weight
// from the input layer and uses it for the next pattern's sums in the same
// visit. The plain algorithm that all of this must match to the bit is
// tests/backprop/literal_layered.hpp.
//
// Whatever calls a function built twice (GNAT_CLONED, backprop/kernels.hpp)
// is in the same file, below it.

#include <cstdint>
#include <cstring>

#include "backprop/layerednet.hpp"
#include "backprop/layersteps.hpp"
#include "backprop/workerteam.hpp"
#include "core/elementary.hpp"
#include "core/neterror.hpp"

using namespace backprop_steps;

double* layerednet::sums()
{
    // Each thread's share starts at a multiple of eight from here: its sums
    // have cache lines of their own.
    const auto address = reinterpret_cast<std::uintptr_t>(sums_.data());
    const std::uintptr_t line = cache_line_doubles * sizeof(double);
    return sums_.data() + ((line - address % line) % line) / sizeof(double);
}

GNAT_KERNEL void layerednet::fire_sums(layer& y, int d0, int d1, const double* s)
{
    double* act = y.activation.data();
    double* out = y.output.data();
    const transfer_function f = y.transfer;
    int d = d0;
    if (f == transfer::sigmoid) {
        // Four at a time share the vector steps of exp and the division; the
        // gain is 1.0, so -(1.0 * x) is -x as transfer::sigmoid takes it.
        const double gain[4] = {1.0, 1.0, 1.0, 1.0};
        for (; d + 4 <= d1; d += 4)
            if (!sigmoid4(s + (d - d0), gain, out + d))
                for (int k = d; k < d + 4; ++k)
                    out[k] = f(s[k - d0]);
    } else if (f == transfer::linear) {
        for (; d < d1; ++d)
            out[d] = s[d - d0];
    }
    for (; d < d1; ++d)
        out[d] = f(s[d - d0]);
    std::memcpy(act + d0, s, static_cast<std::size_t>(d1 - d0) * sizeof(double));
}

void layerednet::softmax(layer& y)
{
    // Less the largest net input, no exp overflows; the sum runs in order.
    double m = y.activation[0];
    for (const double x : y.activation)
        if (x > m) m = x;
    double sum = 0.0;
    for (std::size_t j = 0; j < y.output.size(); ++j) {
        y.output[j] = elementary::exp(y.activation[j] - m);
        sum = sum + y.output[j];
    }
    for (double& o : y.output)
        o = o / sum;
}

GNAT_CLONED void layerednet::sum_and_fire(int l, int d0, int d1, double* s)
{
    const int nfrom = size(l);
    const auto nto = index(size(l + 1));
    const int nd = d1 - d0;
    const double* x = layers_[index(l)].output.data();
    const double* w = gaps_[index(l)].weights.data() + d0;
    const auto row = [&](int i) { return w + index(i) * nto; };
    first_terms(s, x[0], row(0), nd);
    // Eight sources at a time, then four, then one by one: the same order.
    int i = 1;
    const double* rows[8];
    for (; i + 8 <= nfrom; i += 8) {
        for (int r = 0; r < 8; ++r)
            rows[r] = row(i + r);
        add_terms_block<8>(s, x + i, rows, nd);
    }
    for (; i + 4 <= nfrom; i += 4) {
        for (int r = 0; r < 4; ++r)
            rows[r] = row(i + r);
        add_terms_block<4>(s, x + i, rows, nd);
    }
    for (; i < nfrom; ++i)
        add_terms(s, x[i], row(i), nd);
    add_terms(s, 1.0, row(nfrom), nd);
    fire_sums(layers_[index(l + 1)], d0, d1, s);
}

void layerednet::fire_layer(int l)
{
    const int nto = size(l + 1);
    double* s = sums();
    const int parts = parts_for(static_cast<long>(size(l) + 1) * nto, sum_cost, nto);
    if (parts == 1) {
        sum_and_fire(l, 0, nto, s);
    } else {
        // Each part sums and fires destinations of its own.
        worker_team::run_parts(parts, [&](int part, int nparts) {
            const auto [d0, d1] = share(nto, part, nparts);
            sum_and_fire(l, d0, d1, s + d0);
        });
    }
    layer& to = layers_[index(l + 1)];
    if (to.signal == softmax_signal) softmax(to);
}

void layerednet::fire_inputs(const double* x)
{
    layer& in = layers_[0];
    for (std::size_t i = 0; i < in.output.size(); ++i) {
        in.activation[i] = x[i];
        in.output[i] = in.transfer(x[i]);
    }
}

void layerednet::run(const dynavec& input)
{
    if (!usable()) return;
    if (input.count() != ninput())
        neterror = neterror_data_length; // the inputs keep their values; the pass still runs
    else
        fire_inputs(input.data());
    for (int l = 0; l + 1 < layers(); ++l)
        fire_layer(l);
}

void layerednet::set_output_deltas(const dynavec& errorvector)
{
    layer& out = layers_.back();
    const double* e = errorvector.data();
    const int ne = errorvector.count();
    for (int j = 0; j < out.size; ++j) {
        // A short vector is read through get, which records the missing
        // elements and gives 0.0 for them.
        const double ej = j < ne ? e[j] : errorvector.get(static_cast<std::int16_t>(j + 1));
        const double d = out.derivative(out.output[index(j)]) * ej;
        out.delta[index(j)] = d;
        out.scaled[index(j)] = learnrate * d;
    }
}

GNAT_CLONED void layerednet::hidden_rows_step(int l, int r0, int r1)
{
    layer& h = layers_[index(l)];
    const layer& next = layers_[index(l + 1)];
    const int no = next.size;
    const auto row = [&](int i) { return index(i) * index(no); };
    double* w = gaps_[index(l)].weights.data();
    double* c = gaps_[index(l)].lastchange.data();
    const double* d = next.delta.data();
    const double* ld = next.scaled.data();
    const double* x = h.output.data();
    const double rate = learnrate, mom = momentum;
    const auto set_delta = [&](int i, double s) {
        const double dl = h.derivative(x[i]) * s;
        h.delta[index(i)] = dl;
        h.scaled[index(i)] = rate * dl;
    };
    // Row i's sum reads only row i's weights, taken before that row steps:
    // every delta sees the weights as they were before this step. The rows
    // beyond a multiple of four go one by one, then blocks of four.
    int i = r1;
    while ((i - r0) % 4 != 0) {
        --i;
        const double s = dot(w + row(i), d, no);
        step_weights(w + row(i), c + row(i), ld, x[i], mom, no);
        set_delta(i, s);
    }
    while (i > r0) {
        i -= 4;
        double* wr[4];
        double* cr[4];
        double s[4];
        for (int q = 0; q < 4; ++q) {
            wr[q] = w + row(i + q);
            cr[q] = c + row(i + q);
        }
        dot_and_step4(wr, cr, x + i, ld, d, mom, no, s);
        for (int q = 0; q < 4; ++q)
            set_delta(i + q, s[q]);
    }
}

void layerednet::step_hidden_gap(int l)
{
    const int rows = size(l);
    const int no = size(l + 1);
    const int parts = parts_for(static_cast<long>(rows) * no, step_cost, rows);
    if (parts == 1) {
        hidden_rows_step(l, 0, rows);
    } else {
        worker_team::run_parts(parts, [&](int part, int nparts) {
            const auto [r0, r1] = share(rows, part, nparts);
            hidden_rows_step(l, r0, r1);
        });
    }
    gap& g = gaps_[index(l)];
    const std::size_t offset = index(rows) * index(no);
    step_weights(g.weights.data() + offset, g.lastchange.data() + offset,
                 layers_[index(l + 1)].scaled.data(), 1.0, momentum, no);
}

GNAT_CLONED void layerednet::input_rows_step(int r0, int r1)
{
    const int nh = size(1);
    double* w = gaps_[0].weights.data();
    double* c = gaps_[0].lastchange.data();
    const double* ld = layers_[1].scaled.data();
    const double* x = layers_[0].output.data();
    const auto row = [&](int i) { return index(i) * index(nh); };
    // Each row asks the cache for the next one it steps; the last asks for
    // itself (the next row is another part's, or the offset row).
    for (int i = r0; i < r1; ++i) {
        const int next = i + 1 < r1 ? i + 1 : i;
        step_and_fetch(w + row(i), c + row(i), ld, x[i], momentum, nh, w + row(next),
                       c + row(next));
    }
}

void layerednet::step_input_gap()
{
    const int rows = size(0);
    const int nh = size(1);
    const int parts = parts_for(static_cast<long>(rows) * nh, step_cost, rows);
    if (parts == 1) {
        input_rows_step(0, rows);
    } else {
        worker_team::run_parts(parts, [&](int part, int nparts) {
            const auto [r0, r1] = share(rows, part, nparts);
            input_rows_step(r0, r1);
        });
    }
    gap& g = gaps_[0];
    const std::size_t offset = index(rows) * index(nh);
    step_weights(g.weights.data() + offset, g.lastchange.data() + offset, layers_[1].scaled.data(),
                 1.0, momentum, nh);
}

void layerednet::learn(const dynavec& errorvector)
{
    if (!usable()) return;
    set_output_deltas(errorvector);
    // Last hidden layer first: each takes the deltas of the layer above.
    for (int l = layers() - 2; l >= 1; --l)
        step_hidden_gap(l);
    step_input_gap();
}

GNAT_CLONED void layerednet::step_and_fire_first(const double* next, int d0, int d1, double* s)
{
    const int ni = size(0);
    const auto nh = index(size(1));
    const int nd = d1 - d0;
    double* w = gaps_[0].weights.data() + d0;
    double* c = gaps_[0].lastchange.data() + d0;
    const double* ld = layers_[1].scaled.data() + d0;
    const double* x = layers_[0].output.data();
    const double mom = momentum;
    double* wr[4];
    double* cr[4];
    const auto gather = [&](int i, int k) {
        for (int r = 0; r < k; ++r) {
            wr[r] = w + index(i + r) * nh;
            cr[r] = c + index(i + r) * nh;
        }
    };
    // The steps are input_rows_step's; the sums take their sources in
    // order, the offset neuron last, as sum_and_fire's.
    gather(0, 1);
    step_then_add<1, true>(s, x, next, wr, cr, ld, mom, nd);
    int i = 1;
    for (; i + 4 <= ni; i += 4) {
        gather(i, 4);
        step_then_add<4, false>(s, x + i, next + i, wr, cr, ld, mom, nd);
    }
    for (; i < ni; ++i) {
        gather(i, 1);
        step_then_add<1, false>(s, x + i, next + i, wr, cr, ld, mom, nd);
    }
    const double one = 1.0;
    gather(ni, 1);
    step_then_add<1, false>(s, &one, &one, wr, cr, ld, mom, nd);
    fire_sums(layers_[1], d0, d1, s);
}

void layerednet::learn_then_run(const dynavec& errorvector, const dynavec& nextinput)
{
    if (!usable()) return;
    if (nextinput.count() != ninput()) {
        learn(errorvector);
        run(nextinput);
        return;
    }
    set_output_deltas(errorvector);
    for (int l = layers() - 2; l >= 1; --l)
        step_hidden_gap(l);

    // Gap 0 steps with this pattern's inputs and sums the next one's; the
    // inputs take the next pattern only after.
    const int nh = size(1);
    const double* next = nextinput.data();
    double* s = sums();
    const int parts = parts_for(static_cast<long>(size(0) + 1) * nh, step_cost, nh);
    if (parts == 1) {
        step_and_fire_first(next, 0, nh, s);
    } else {
        // By destination columns, as fire_layer splits a layer: each part
        // steps and sums columns of its own.
        worker_team::run_parts(parts, [&](int part, int nparts) {
            const auto [d0, d1] = share(nh, part, nparts);
            step_and_fire_first(next, d0, d1, s + d0);
        });
    }
    fire_inputs(next);
    for (int l = 1; l + 1 < layers(); ++l)
        fire_layer(l);
}
