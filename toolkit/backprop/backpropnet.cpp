#include "backprop/backpropnet.hpp"

#include <new>
#include <string>

#include "core/neterror.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "stream/collectionblock.hpp"

// The hot loops keep every sum in the order of the algorithm: each
// destination's sum adds its sources one by one, and every product and sum is
// rounded to double as written (the build forbids contraction into fused
// multiply-adds). Vectorising across destinations therefore changes no bit.
//
// The loops are inlined into layer_step and learn_step, which come in an AVX2
// build and a plain one, chosen once at load time by the processor; both round
// alike. Only this file calls the cloned functions.
#define GNAT_KERNEL [[gnu::always_inline]] inline
#define GNAT_CLONED __attribute__((target_clones("avx2", "default")))

namespace {

// N for these counts, or 0 when they do not make a network.
std::int16_t network_size(int ninput, int nhidden, int noutput)
{
    if (ninput < 1 || nhidden < 1 || noutput < 1) return 0;
    const int n = ninput + nhidden + noutput + 1;
    return n <= maxcollectionsize ? static_cast<std::int16_t>(n) : 0;
}

// s[d] := s[d] + x * w[d] for d = 0 .. n-1: one source's terms added to the
// sums of n destinations.
GNAT_KERNEL void add_terms(double* __restrict s, double x, const double* __restrict w, int n)
{
    for (int d = 0; d < n; ++d)
        s[d] = s[d] + x * w[d];
}

// add_terms for four sources in a row, each sum taking their terms in order:
// the sums stay in registers across the four.
GNAT_KERNEL void add_terms4(double* __restrict s, const double* x, const double* __restrict w0,
                            const double* __restrict w1, const double* __restrict w2,
                            const double* __restrict w3, int n)
{
    const double x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
    for (int d = 0; d < n; ++d) {
        double t = s[d];
        t = t + x0 * w0[d];
        t = t + x1 * w1[d];
        t = t + x2 * w2[d];
        t = t + x3 * w3[d];
        s[d] = t;
    }
}

// The weight step of one sending neuron (output x) to n destinations:
// change := ld[j] * x + mom * lc[j] with ld[j] = learnrate * delta(j),
// lc[j] := change, w[j] := w[j] + change.
GNAT_KERNEL void step_weights(double* __restrict w, double* __restrict lc,
                              const double* __restrict ld, double x, double mom, int n)
{
    for (int j = 0; j < n; ++j) {
        const double change = ld[j] * x + mom * lc[j];
        lc[j] = change;
        w[j] = w[j] + change;
    }
}

// The sums w[0] * d[0] + w[1] * d[1] + ... of four rows at once, each in its
// own order; four independent chains hide the latency of the additions.
GNAT_KERNEL void four_dots(const double* w0, const double* w1, const double* w2, const double* w3,
                           const double* d, int n, double* s)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int o = 0; o < n; ++o) {
        s0 = s0 + w0[o] * d[o];
        s1 = s1 + w1[o] * d[o];
        s2 = s2 + w2[o] * d[o];
        s3 = s3 + w3[o] * d[o];
    }
    s[0] = s0;
    s[1] = s1;
    s[2] = s2;
    s[3] = s3;
}

// One row's sum w[0] * d[0] + w[1] * d[1] + ..., in that order.
GNAT_KERNEL double dot(const double* w, const double* d, int n)
{
    double s = 0.0;
    for (int o = 0; o < n; ++o)
        s = s + w[o] * d[o];
    return s;
}

} // namespace

backpropnet::backpropnet(std::int16_t ninput, std::int16_t nhidden, std::int16_t noutput,
                         double rate, double mom)
    : neuralnet(network_size(ninput, nhidden, noutput)), learnrate(rate), momentum(mom),
      ninput(ninput), nhidden(nhidden), noutput(noutput)
{
    const std::int16_t n = network_size(ninput, nhidden, noutput);
    if (n == 0) {
        // The fields of such counts would be empty or beyond the network.
        neterror = 4;
        return;
    }
    // A neuralnet part that ran out of memory is empty and has recorded 12.
    if (count() != n || !weights || !fieldlist) return;

    // Fieldlist positions 0 .. 3, which the network file refers to. A field
    // that cannot be made has recorded 13.
    addfield(1, ninput, infield);
    if (!infield) return;
    addfield(firsthidden(), static_cast<std::int16_t>(firstoutput() - 1), hiddenfield);
    if (!hiddenfield) return;
    addfield(firstoutput(), static_cast<std::int16_t>(n - 1), outfield);
    if (!outfield) return;
    addfield(n, n, offsetfield);
    if (!offsetfield) return;

    setfieldsignal(hiddenfield, 5); // sigmoid
    setfieldsignal(outfield, 5);    // sigmoid
    setfieldsignal(offsetfield, 7); // one
    maskweights();
    // Published by the first update of the first run; nothing recomputes it.
    offsetfield->at(0)->newoutput = 1.0;

    try {
        lastchange = std::make_unique<dynamat>(n, n);
    } catch (const std::bad_alloc&) {
        neterror = 12;
        return;
    }
    // Without its working storage the network is as unusable as without
    // lastchange, and looks it.
    if (!prepare_scratch()) lastchange.reset();
}

backpropnet::backpropnet(unfilled_network, std::int16_t limit, std::int16_t delta)
    : neuralnet(unfilled_network{}, limit, delta)
{
}

backpropnet::~backpropnet()
{
    disposeparts();
    offsetfield = nullptr;
    hiddenfield = nullptr;
    lastchange.reset();
}

std::unique_ptr<backpropnet> backpropnet::load(objstream& s)
{
    const collectionblock block = readcollectionblock(s, "neuron collection");
    auto net = std::make_unique<backpropnet>(unfilled_network{}, block.limit, block.delta);
    if (!net->loadnetwork(s, block.count)) return net;
    const std::int16_t size = net->count();

    net->learnrate = s.get_f64();
    net->momentum = s.get_f64();

    std::unique_ptr<object> change = s.readobject();
    if (!s.sound()) return net;
    const auto* matrix = dynamic_cast<const dynamat*>(change.get());
    if (change != nullptr &&
        (matrix == nullptr || matrix->nrows() != size || matrix->ncols() != size)) {
        s.markdamaged("lastchange of a network of " + std::to_string(size) +
                      " neurons is not a square matrix of that size");
        return net;
    }
    if (change == nullptr && size > 0) {
        s.markdamaged("network of " + std::to_string(size) + " neurons without lastchange");
        return net;
    }
    net->lastchange.reset(static_cast<dynamat*>(change.release()));

    const std::int16_t offset = s.get_i16();
    const std::int16_t hidden = s.get_i16();
    net->ninput = s.get_i16();
    net->nhidden = s.get_i16();
    net->noutput = s.get_i16();
    if (!s.sound()) return net;
    // The network part has checked its fieldlist; a network without fields
    // has an empty one.
    const std::int16_t f = net->fieldlist->count();
    for (std::int16_t pos : {offset, hidden}) {
        if (pos >= f) {
            s.markdamaged("field position " + std::to_string(pos) + " of " + std::to_string(f));
            return net;
        }
    }
    net->offsetfield = offset >= 0 ? net->fieldlist->at(offset).get() : nullptr;
    net->hiddenfield = hidden >= 0 ? net->fieldlist->at(hidden).get() : nullptr;
    return net;
}

void backpropnet::store(objstream& s) const
{
    neuralnet::store(s);
    s.put_f64(learnrate);
    s.put_f64(momentum);
    s.writeobject(lastchange.get());
    const auto position = [this](const neuronfield* field) {
        return field && fieldlist ? fieldlist->indexof(field) : std::int16_t{-1};
    };
    s.put_i16(position(offsetfield));
    s.put_i16(position(hiddenfield));
    s.put_i16(ninput);
    s.put_i16(nhidden);
    s.put_i16(noutput);
}

void backpropnet::maskweights()
{
    // A network whose construction failed has no fields to mask by.
    if (!infield || !hiddenfield || !outfield || !offsetfield) return;
    disconnectself();
    disconnectbetween(infield, outfield);
    disconnectbetween(outfield, infield);
    disconnectbetween(outfield, hiddenfield);
    disconnectbetween(hiddenfield, infield);
    disconnectbetween(offsetfield, infield);
    disconnectbetween(infield, offsetfield);
    disconnectbetween(hiddenfield, offsetfield);
    disconnectbetween(outfield, offsetfield);
    disconnect(infield);
    disconnect(outfield);
    disconnect(hiddenfield);
}

void backpropnet::shake(double x)
{
    const std::int16_t n = count();
    if (!weights || weights->nrows() != n || weights->ncols() != n) return;
    const double a = (2.0 * x) / 1000.0;
    for (std::int16_t i = 1; i <= n; ++i) {
        double* w = weights->row(i).data();
        for (std::int16_t j = 0; j < n; ++j) {
            const int r = random_0_to_999();
            w[j] = w[j] + r * a - x;
        }
    }
    maskweights();
}

void backpropnet::resetweights()
{
    randomize(0.5);
    maskweights();
}

bool backpropnet::has_parts() const
{
    const int n = ninput + nhidden + noutput + 1;
    return infield && hiddenfield && outfield && offsetfield && weights && lastchange &&
           ninput >= 1 && nhidden >= 1 && noutput >= 1 && count() == n && weights->nrows() == n &&
           weights->ncols() == n && lastchange->nrows() == n && lastchange->ncols() == n;
}

bool backpropnet::hasstandardshape() const
{
    if (ninput < 1 || nhidden < 1 || noutput < 1) return false;
    const int n = ninput + nhidden + noutput + 1;
    if (n > maxcollectionsize || count() != n) return false;

    for (std::int16_t i = 0; i < n; ++i) {
        const neuron* m = at(i).get();
        if (!m || m->signal >= transfer_table.size()) return false;
        if (m->transfer != signalfunction(false, m->signal) ||
            m->derivative != signalfunction(true, m->signal))
            return false;
    }

    if (!fieldlist || fieldlist->count() != 4) return false;
    struct layer {
        const neuronfield* field;
        int first, last; // neuron numbers, 1-based
    };
    const layer layers[4] = {{infield, 1, ninput},
                             {hiddenfield, firsthidden(), firstoutput() - 1},
                             {outfield, firstoutput(), n - 1},
                             {offsetfield, n, n}};
    for (std::int16_t f = 0; f < 4; ++f) {
        const neuronfield* field = fieldlist->at(f).get();
        const layer& l = layers[f];
        if (!field || field != l.field || field->count() != l.last - l.first + 1) return false;
        for (std::int16_t k = 0; k < field->count(); ++k)
            if (field->at(k) != at(static_cast<std::int16_t>(l.first - 1 + k)).get()) return false;
    }

    for (const dynamat* m : {weights.get(), lastchange.get()}) {
        if (!m || m->nrows() != n || m->ncols() != n) return false;
        for (std::int16_t i = 1; i <= n; ++i)
            if (m->row(i).count() != n) return false;
    }
    return true;
}

bool backpropnet::prepare_scratch()
{
    const std::size_t size =
        static_cast<std::size_t>(nhidden) + 2 * static_cast<std::size_t>(noutput);
    if (scratch_.size() == size) return true;
    try {
        scratch_.assign(size, 0.0);
    } catch (const std::bad_alloc&) {
        neterror = 12;
        return false;
    }
    return true;
}

GNAT_CLONED void backpropnet::layer_step(int from, int to, int first, int ndest)
{
    // Row-major: each source row adds its term to every destination's sum,
    // so every sum still adds its sources in order, the offset neuron last.
    const int n = count();
    double* s = scratch_.data();
    for (int d = 0; d < ndest; ++d)
        s[d] = 0.0;
    const auto row = [&](int i) {
        return weights->row(static_cast<std::int16_t>(i)).data() + (first - 1);
    };
    int i = from;
    for (; i + 3 <= to; i += 4) {
        const double x[4] = {neuron_at(static_cast<std::int16_t>(i)).output,
                             neuron_at(static_cast<std::int16_t>(i + 1)).output,
                             neuron_at(static_cast<std::int16_t>(i + 2)).output,
                             neuron_at(static_cast<std::int16_t>(i + 3)).output};
        add_terms4(s, x, row(i), row(i + 1), row(i + 2), row(i + 3), ndest);
    }
    for (; i <= to; ++i)
        add_terms(s, neuron_at(static_cast<std::int16_t>(i)).output, row(i), ndest);
    add_terms(s, neuron_at(static_cast<std::int16_t>(n)).output, row(n), ndest);
    for (int d = 0; d < ndest; ++d)
        neuron_at(static_cast<std::int16_t>(first + d)).fire(s[d]);
}

void backpropnet::propagate()
{
    if (!has_parts() || !prepare_scratch()) return;
    layer_step(1, ninput, firsthidden(), nhidden);
    layer_step(firsthidden(), firstoutput() - 1, firstoutput(), noutput);
}

void backpropnet::run(const dynavec& input)
{
    if (!has_parts() || !prepare_scratch()) return;
    const int n = count();

    if (infield->count() != input.count()) {
        neterror = 8; // the inputs keep their values; the passes still run
    } else {
        const double* x = input.data();
        for (std::int16_t k = 0; k < infield->count(); ++k)
            infield->at(k)->fire(x[k]);
    }

    // Three updates (publish all, then the layered pass) move the signal one
    // layer each. Inputs and the offset neuron are never fired by the pass
    // and the hidden layer's sums see the same outputs every time, so one
    // pass that publishes each layer before the next one reads it ends in the
    // same state: the recomputed values are the same values.
    for (int i = 1; i <= ninput; ++i)
        neuron_at(static_cast<std::int16_t>(i)).publish();
    neuron_at(static_cast<std::int16_t>(n)).publish();
    layer_step(1, ninput, firsthidden(), nhidden);
    for (int h = firsthidden(); h < firstoutput(); ++h)
        neuron_at(static_cast<std::int16_t>(h)).publish();
    layer_step(firsthidden(), firstoutput() - 1, firstoutput(), noutput);
    for (int o = firstoutput(); o < n; ++o)
        neuron_at(static_cast<std::int16_t>(o)).publish();
}

GNAT_CLONED void backpropnet::learn_step(const dynavec& errorvector)
{
    const int n = count();
    const int nh = nhidden;
    const int no = noutput;
    const int fh = firsthidden();
    const int fo = firstoutput();
    const double rate = learnrate;
    const double mom = momentum;
    // learnrate * delta of neurons fh .. n - 1 (exact: the change is
    // evaluated as (learnrate * delta) * output + momentum * lastchange).
    double* ld = scratch_.data();
    double* dout = ld + nh + no; // delta of the output neurons

    // Output deltas. A short error vector is read through get, which records
    // the missing elements and gives 0.0 for them.
    const double* e = errorvector.data();
    const int ne = errorvector.count();
    for (int k = 0; k < no; ++k) {
        neuron& o = neuron_at(static_cast<std::int16_t>(fo + k));
        const double ek = k < ne ? e[k] : errorvector.get(static_cast<std::int16_t>(k + 1));
        o.delta = o.derivative(o.output) * ek;
        dout[k] = o.delta;
        ld[nh + k] = rate * o.delta;
    }

    // Hidden deltas and the hidden -> output step together, row by row: row
    // h's sum uses only row h's weights, so it is taken before that row is
    // stepped and still sees the weights as they were before this call.
    const auto hidden_delta = [&](int h, double s) {
        neuron& m = neuron_at(static_cast<std::int16_t>(fh + h));
        m.prevdelta = m.delta;
        m.delta = m.derivative(m.output) * s;
        ld[h] = rate * m.delta;
    };
    const auto weight_row = [&](int i) {
        return weights->row(static_cast<std::int16_t>(i)).data();
    };
    const auto change_row = [&](int i) {
        return lastchange->row(static_cast<std::int16_t>(i)).data();
    };
    const int outcol = fo - 1; // 0-based column of the first output neuron
    int h = 0;
    for (; h + 4 <= nh; h += 4) {
        double s[4];
        four_dots(weight_row(fh + h) + outcol, weight_row(fh + h + 1) + outcol,
                  weight_row(fh + h + 2) + outcol, weight_row(fh + h + 3) + outcol, dout, no, s);
        for (int q = 0; q < 4; ++q) {
            const int i = fh + h + q;
            step_weights(weight_row(i) + outcol, change_row(i) + outcol, ld + nh,
                         neuron_at(static_cast<std::int16_t>(i)).output, mom, no);
            hidden_delta(h + q, s[q]);
        }
    }
    for (; h < nh; ++h) {
        const int i = fh + h;
        const double s = dot(weight_row(i) + outcol, dout, no);
        step_weights(weight_row(i) + outcol, change_row(i) + outcol, ld + nh,
                     neuron_at(static_cast<std::int16_t>(i)).output, mom, no);
        hidden_delta(h, s);
    }

    // Input -> hidden, then offset -> every hidden and output neuron.
    const int hidcol = fh - 1;
    for (int i = 1; i <= ninput; ++i)
        step_weights(weight_row(i) + hidcol, change_row(i) + hidcol, ld,
                     neuron_at(static_cast<std::int16_t>(i)).output, mom, nh);
    step_weights(weight_row(n) + hidcol, change_row(n) + hidcol, ld,
                 neuron_at(static_cast<std::int16_t>(n)).output, mom, nh + no);
}

void backpropnet::learn(const dynavec& errorvector)
{
    if (!has_parts() || !prepare_scratch()) return;
    learn_step(errorvector);
}
