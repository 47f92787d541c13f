#include "backprop/backpropnet.hpp"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "core/elementary.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "stream/collectionblock.hpp"

// The hot loops keep every sum in the order of the algorithm: each
// destination's sum adds its sources one by one, and every product and sum is
// rounded to double as written (the build forbids contraction into fused
// multiply-adds). Vectorising across destinations, or across the rows of
// several sums at once, therefore changes no bit.
//
// The loops are inlined into layer_step and learn_step, which come in an
// AVX2 and a plain build, chosen once at load time by the processor; all
// round alike. Only this file calls the cloned functions. Layers narrower
// than a vector take plain loops outside them (narrow_step,
// narrow_learn_step): a tiny network is all call and loop overhead.
#define GNAT_KERNEL [[gnu::always_inline]] inline
// Other processors (and GNAT_PLAIN_LOOPS) have the plain build alone.
#if defined(__x86_64__) && !defined(GNAT_PLAIN_LOOPS)
#define GNAT_CLONED __attribute__((target_clones("avx2", "default")))
#else
#define GNAT_CLONED
#endif

namespace {

// N for these counts, or 0 when they do not make a network.
std::int16_t network_size(int ninput, int nhidden, int noutput)
{
    if (ninput < 1 || nhidden < 1 || noutput < 1) return 0;
    const int n = ninput + nhidden + noutput + 1;
    return n <= max_collection_size ? static_cast<std::int16_t>(n) : 0;
}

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

// Four doubles; the plain build splits them into pairs. The vectors only
// ever live inside the cloned functions (every helper is inlined), so the
// warning that passing them would depend on the build does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
using v4d = double __attribute__((vector_size(32)));

// Lanes of a and b picked by index (0 .. 3 from a, 4 .. 7 from b), in the
// spelling of each compiler (the fuzzing build uses clang).
#if defined(__clang__)
#define SHUFFLE4(a, b, i, j, k, l) __builtin_shufflevector(a, b, i, j, k, l)
#else
using v4i = std::int64_t __attribute__((vector_size(32)));
#define SHUFFLE4(a, b, i, j, k, l) __builtin_shuffle(a, b, v4i{i, j, k, l})
#endif

GNAT_KERNEL v4d load4(const double* p)
{
    v4d v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

GNAT_KERNEL void store4(double* p, const v4d& v) { std::memcpy(p, &v, sizeof v); }

GNAT_KERNEL v4d splat4(double x) { return v4d{x, x, x, x}; }

// Layers narrower than a vector take the plain loops.
constexpr int vector_width = 4;

// f(k) for the last n - j < 4 elements, written out: small layers are all
// tail, and a loop here would be vectorised again at a cost for them.
template <class F> GNAT_KERNEL void tail(int j, int n, F f)
{
    if (j < n) f(j);
    if (j + 1 < n) f(j + 1);
    if (j + 2 < n) f(j + 2);
}

// s[d] := s[d] + x * w[d] for d = 0 .. n-1: one source's terms added to the
// sums of n destinations.
GNAT_KERNEL void add_terms(double* s, double x, const double* w, int n)
{
    const v4d xv = splat4(x);
    int d = 0;
    for (; d + 4 <= n; d += 4)
        store4(s + d, load4(s + d) + xv * load4(w + d));
    tail(d, n, [&](int k) { s[k] = s[k] + x * w[k]; });
}

// s[d] := 0.0 + x * w[d]: the first term of every sum.
GNAT_KERNEL void first_terms(double* s, double x, const double* w, int n)
{
    const v4d xv = splat4(x), zero = splat4(0.0);
    int d = 0;
    for (; d + 4 <= n; d += 4)
        store4(s + d, zero + xv * load4(w + d));
    tail(d, n, [&](int k) { s[k] = 0.0 + x * w[k]; });
}

// add_terms for four sources in a row, each sum taking their terms in order:
// the sums stay in registers across the four.
GNAT_KERNEL void add_terms4(double* s, const double* x, const double* w0, const double* w1,
                            const double* w2, const double* w3, int n)
{
    const v4d x0 = splat4(x[0]), x1 = splat4(x[1]), x2 = splat4(x[2]), x3 = splat4(x[3]);
    int d = 0;
    for (; d + 4 <= n; d += 4) {
        v4d t = load4(s + d);
        t = t + x0 * load4(w0 + d);
        t = t + x1 * load4(w1 + d);
        t = t + x2 * load4(w2 + d);
        t = t + x3 * load4(w3 + d);
        store4(s + d, t);
    }
    tail(d, n, [&](int k) {
        double t = s[k];
        t = t + x[0] * w0[k];
        t = t + x[1] * w1[k];
        t = t + x[2] * w2[k];
        t = t + x[3] * w3[k];
        s[k] = t;
    });
}

// add_terms for eight sources in a row, as add_terms4.
GNAT_KERNEL void add_terms8(double* s, const double* x, const double* const* w, int n)
{
    const v4d x0 = splat4(x[0]), x1 = splat4(x[1]), x2 = splat4(x[2]), x3 = splat4(x[3]),
              x4 = splat4(x[4]), x5 = splat4(x[5]), x6 = splat4(x[6]), x7 = splat4(x[7]);
    const double *w0 = w[0], *w1 = w[1], *w2 = w[2], *w3 = w[3], *w4 = w[4], *w5 = w[5], *w6 = w[6],
                 *w7 = w[7];
    int d = 0;
    for (; d + 4 <= n; d += 4) {
        v4d t = load4(s + d);
        t = t + x0 * load4(w0 + d);
        t = t + x1 * load4(w1 + d);
        t = t + x2 * load4(w2 + d);
        t = t + x3 * load4(w3 + d);
        t = t + x4 * load4(w4 + d);
        t = t + x5 * load4(w5 + d);
        t = t + x6 * load4(w6 + d);
        t = t + x7 * load4(w7 + d);
        store4(s + d, t);
    }
    tail(d, n, [&](int k) {
        double t = s[k];
        for (int r = 0; r < 8; ++r)
            t = t + x[r] * w[r][k];
        s[k] = t;
    });
}

// The weight step of one sending neuron (output x) to n destinations:
// change := ld[j] * x + mom * lc[j] with ld[j] = learnrate * delta(j),
// lc[j] := change, w[j] := w[j] + change.
GNAT_KERNEL void step_weights(double* w, double* lc, const double* ld, double x, double mom, int n)
{
    const v4d xv = splat4(x), m = splat4(mom);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        const v4d change = load4(ld + j) * xv + m * load4(lc + j);
        store4(lc + j, change);
        store4(w + j, load4(w + j) + change);
    }
    tail(j, n, [&](int k) {
        const double change = ld[k] * x + mom * lc[k];
        lc[k] = change;
        w[k] = w[k] + change;
    });
}

// Four rows of the hidden -> output block at once (sending neurons with
// outputs x[r], weight rows w[r], change rows lc[r]): the sums
// s[r] = w[r][0] * d[0] + w[r][1] * d[1] + ... over the weights before the
// step, each in that order, and the step of every weight of the four rows.
// The products of a 4 x 4 block are transposed so that one vector holds the
// four rows' terms of one column and the four sums advance together.
GNAT_KERNEL void dot_and_step4(double* const* w, double* const* lc, const double* x,
                               const double* __restrict ld, const double* __restrict d, double mom,
                               int n, double* s)
{
    const v4d m = splat4(mom);
    const v4d x0 = splat4(x[0]), x1 = splat4(x[1]), x2 = splat4(x[2]), x3 = splat4(x[3]);
    double* const w0 = w[0];
    double* const w1 = w[1];
    double* const w2 = w[2];
    double* const w3 = w[3];
    double* const c0 = lc[0];
    double* const c1 = lc[1];
    double* const c2 = lc[2];
    double* const c3 = lc[3];
    v4d sum = {0.0, 0.0, 0.0, 0.0};
    int o = 0;
    for (; o + 4 <= n; o += 4) {
        const v4d dv = load4(d + o);
        const v4d lv = load4(ld + o);
        const v4d a0 = load4(w0 + o), a1 = load4(w1 + o), a2 = load4(w2 + o), a3 = load4(w3 + o);
        const v4d p0 = a0 * dv, p1 = a1 * dv, p2 = a2 * dv, p3 = a3 * dv;
        const v4d k0 = lv * x0 + m * load4(c0 + o);
        const v4d k1 = lv * x1 + m * load4(c1 + o);
        const v4d k2 = lv * x2 + m * load4(c2 + o);
        const v4d k3 = lv * x3 + m * load4(c3 + o);
        store4(c0 + o, k0);
        store4(c1 + o, k1);
        store4(c2 + o, k2);
        store4(c3 + o, k3);
        store4(w0 + o, a0 + k0);
        store4(w1 + o, a1 + k1);
        store4(w2 + o, a2 + k2);
        store4(w3 + o, a3 + k3);
        // t_k = (p0[k], p1[k], p2[k], p3[k])
        const v4d e01 = SHUFFLE4(p0, p1, 0, 4, 2, 6);
        const v4d o01 = SHUFFLE4(p0, p1, 1, 5, 3, 7);
        const v4d e23 = SHUFFLE4(p2, p3, 0, 4, 2, 6);
        const v4d o23 = SHUFFLE4(p2, p3, 1, 5, 3, 7);
        sum = sum + SHUFFLE4(e01, e23, 0, 1, 4, 5);
        sum = sum + SHUFFLE4(o01, o23, 0, 1, 4, 5);
        sum = sum + SHUFFLE4(e01, e23, 2, 3, 6, 7);
        sum = sum + SHUFFLE4(o01, o23, 2, 3, 6, 7);
    }
    double t[4] = {sum[0], sum[1], sum[2], sum[3]};
    tail(o, n, [&](int k) {
        for (int r = 0; r < 4; ++r) {
            const double a = w[r][k];
            t[r] = t[r] + a * d[k];
            const double change = ld[k] * x[r] + mom * lc[r][k];
            lc[r][k] = change;
            w[r][k] = a + change;
        }
    });
    for (int r = 0; r < 4; ++r)
        s[r] = t[r];
}

// step_weights, asking the cache meanwhile for the next row's weights pw and
// changes plc at the same columns: its rows are far apart in memory, and the
// hardware does not guess the jump.
GNAT_KERNEL void step_and_fetch(double* w, double* lc, const double* ld, double x, double mom,
                                int n, const double* pw, const double* plc)
{
    const v4d xv = splat4(x), m = splat4(mom);
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        __builtin_prefetch(pw + j, 1, 3);
        __builtin_prefetch(plc + j, 1, 3);
        const v4d c0 = load4(ld + j) * xv + m * load4(lc + j);
        const v4d c1 = load4(ld + j + 4) * xv + m * load4(lc + j + 4);
        store4(lc + j, c0);
        store4(lc + j + 4, c1);
        store4(w + j, load4(w + j) + c0);
        store4(w + j + 4, load4(w + j + 4) + c1);
    }
    step_weights(w + j, lc + j, ld + j, x, mom, n - j);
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
        neterror = neterror_addfield_range;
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

    setfieldsignal(hiddenfield, sigmoid_signal);
    setfieldsignal(outfield, sigmoid_signal);
    setfieldsignal(offsetfield, one_signal);
    maskweights();
    // Published by the first update of the first run; nothing recomputes it.
    offsetfield->at(0)->newoutput = 1.0;

    try {
        lastchange = std::make_unique<dynamat>(n, n);
    } catch (const std::bad_alloc&) {
        neterror = neterror_no_space;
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
    dispose_parts();
    offsetfield = nullptr;
    hiddenfield = nullptr;
    lastchange.reset();
}

std::unique_ptr<backpropnet> backpropnet::load(objstream& s)
{
    const collectionblock block = read_collection_block(s, "neuron collection");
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
        s.mark_damaged("lastchange of a network of " + std::to_string(size) +
                       " neurons is not a square matrix of that size");
        return net;
    }
    if (change == nullptr && size > 0) {
        s.mark_damaged("network of " + std::to_string(size) + " neurons without lastchange");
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
            s.mark_damaged("field position " + std::to_string(pos) + " of " + std::to_string(f));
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

inline bool backpropnet::has_parts() const
{
    const int n = ninput + nhidden + noutput + 1;
    return infield && hiddenfield && outfield && offsetfield && weights && lastchange &&
           ninput >= 1 && nhidden >= 1 && noutput >= 1 && count() == n && weights->nrows() == n &&
           weights->ncols() == n && lastchange->nrows() == n && lastchange->ncols() == n;
}

bool backpropnet::has_standard_shape() const
{
    if (ninput < 1 || nhidden < 1 || noutput < 1) return false;
    const int n = ninput + nhidden + noutput + 1;
    if (n > max_collection_size || count() != n) return false;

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

std::size_t backpropnet::scratch_size() const
{
    return static_cast<std::size_t>(nhidden) + 2 * static_cast<std::size_t>(noutput);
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

inline bool backpropnet::ready()
{
    return has_parts() && (scratch_.size() == scratch_size() || prepare_scratch());
}

GNAT_CLONED void backpropnet::layer_step(int from, int to, int first, int ndest, bool publish)
{
    // Row-major: each source row adds its term to every destination's sum,
    // so every sum still adds its sources in order, the offset neuron last.
    const int n = count();
    double* s = scratch_.data();
    const auto row = [&](int i) {
        return weights->row(static_cast<std::int16_t>(i)).data() + (first - 1);
    };
    const auto out = [&](int i) { return neuron_at(static_cast<std::int16_t>(i)).output; };
    int i = from;
    if (i <= to) {
        first_terms(s, out(i), row(i), ndest);
        ++i;
    } else {
        for (int d = 0; d < ndest; ++d)
            s[d] = 0.0;
    }
    for (; i + 7 <= to; i += 8) {
        double x[8];
        const double* w[8];
        for (int r = 0; r < 8; ++r) {
            x[r] = out(i + r);
            w[r] = row(i + r);
        }
        add_terms8(s, x, w, ndest);
    }
    for (; i + 3 <= to; i += 4) {
        const double x[4] = {out(i), out(i + 1), out(i + 2), out(i + 3)};
        add_terms4(s, x, row(i), row(i + 1), row(i + 2), row(i + 3), ndest);
    }
    for (; i <= to; ++i)
        add_terms(s, out(i), row(i), ndest);
    add_terms(s, out(n), row(n), ndest);
    for (int d = 0; d < ndest; ++d) {
        neuron& m = neuron_at(static_cast<std::int16_t>(first + d));
        fire_inline(m, s[d]);
        if (publish) m.publish();
    }
}

inline void backpropnet::narrow_step(int from, int to, int first, int ndest, bool publish)
{
    // Each sum whole in a register, column by column, fired at once.
    const int n = count();
    const int col = first - 1;
    for (int d = 0; d < ndest; ++d) {
        double t = 0.0;
        for (int i = from; i <= to; ++i)
            t = t + neuron_at(static_cast<std::int16_t>(i)).output *
                        weights->row(static_cast<std::int16_t>(i)).data()[col + d];
        t = t + neuron_at(static_cast<std::int16_t>(n)).output *
                    weights->row(static_cast<std::int16_t>(n)).data()[col + d];
        neuron& m = neuron_at(static_cast<std::int16_t>(first + d));
        fire_inline(m, t);
        if (publish) m.publish();
    }
}

inline void backpropnet::fire_layer(int from, int to, int first, int ndest, bool publish)
{
    if (ndest < vector_width)
        narrow_step(from, to, first, ndest, publish);
    else
        layer_step(from, to, first, ndest, publish);
}

void backpropnet::propagate()
{
    if (!ready()) return;
    fire_layer(1, ninput, firsthidden(), nhidden, false);
    fire_layer(firsthidden(), firstoutput() - 1, firstoutput(), noutput, false);
}

void backpropnet::run(const dynavec& input)
{
    if (!ready()) return;
    const int n = count();

    // Three updates (publish all, then the layered pass) move the signal one
    // layer each. Inputs and the offset neuron are never fired by the pass
    // and the hidden layer's sums see the same outputs every time, so one
    // pass that publishes each layer before the next one reads it ends in the
    // same state: the recomputed values are the same values.
    if (infield->count() != input.count()) {
        neterror = neterror_data_length; // the inputs keep their values; the passes still run
    } else {
        const double* x = input.data();
        for (std::int16_t k = 0; k < infield->count(); ++k)
            fire_inline(*infield->at(k), x[k]);
    }
    for (int i = 1; i <= ninput; ++i)
        neuron_at(static_cast<std::int16_t>(i)).publish();
    neuron_at(static_cast<std::int16_t>(n)).publish();
    fire_layer(1, ninput, firsthidden(), nhidden, true);
    fire_layer(firsthidden(), firstoutput() - 1, firstoutput(), noutput, true);
}

GNAT_CLONED void backpropnet::learn_step()
{
    const int n = count();
    const int nh = nhidden;
    const int no = noutput;
    const int fh = firsthidden();
    const int fo = firstoutput();
    const double rate = learnrate;
    const double mom = momentum;
    double* ld = scratch_.data();
    const double* dout = ld + nh + no;

    // Hidden deltas and the hidden -> output step together, row by row: row
    // h's sum uses only row h's weights, so it is taken before that row is
    // stepped and still sees the weights as they were before this call. The
    // rows go from the last to the first, and the input rows after them, so
    // that the next run finds the rows it starts with still in the cache.
    const auto hidden_delta = [&](int h, double s) {
        neuron& m = neuron_at(static_cast<std::int16_t>(fh + h));
        m.prevdelta = m.delta;
        m.delta = slope(m) * s;
        ld[h] = rate * m.delta;
    };
    const auto weight_row = [&](int i) {
        return weights->row(static_cast<std::int16_t>(i)).data();
    };
    const auto change_row = [&](int i) {
        return lastchange->row(static_cast<std::int16_t>(i)).data();
    };
    const int outcol = fo - 1; // 0-based column of the first output neuron
    int h = nh;
    while (h % 4 != 0) {
        --h;
        const int i = fh + h;
        const double s = dot(weight_row(i) + outcol, dout, no);
        step_weights(weight_row(i) + outcol, change_row(i) + outcol, ld + nh,
                     neuron_at(static_cast<std::int16_t>(i)).output, mom, no);
        hidden_delta(h, s);
    }
    while (h > 0) {
        h -= 4;
        double* w[4];
        double* lc[4];
        double x[4];
        double s[4];
        for (int q = 0; q < 4; ++q) {
            const int i = fh + h + q;
            w[q] = weight_row(i) + outcol;
            lc[q] = change_row(i) + outcol;
            x[q] = neuron_at(static_cast<std::int16_t>(i)).output;
        }
        dot_and_step4(w, lc, x, ld + nh, dout, mom, no, s);
        for (int q = 0; q < 4; ++q)
            hidden_delta(h + q, s[q]);
    }

    // Offset -> every hidden and output neuron, then input -> hidden.
    const int hidcol = fh - 1;
    step_weights(weight_row(n) + hidcol, change_row(n) + hidcol, ld,
                 neuron_at(static_cast<std::int16_t>(n)).output, mom, nh + no);
    for (int i = ninput; i >= 1; --i) {
        const int next = i > 1 ? i - 1 : i;
        step_and_fetch(weight_row(i) + hidcol, change_row(i) + hidcol, ld,
                       neuron_at(static_cast<std::int16_t>(i)).output, mom, nh,
                       weight_row(next) + hidcol, change_row(next) + hidcol);
    }
}

inline void backpropnet::narrow_learn_step()
{
    // learn_step with plain loops, for layers too narrow to share vectors.
    const int n = count();
    const int nh = nhidden;
    const int no = noutput;
    const int fh = firsthidden();
    const int fo = firstoutput();
    const double rate = learnrate;
    const double mom = momentum;
    double* ld = scratch_.data();
    const double* dout = ld + nh + no;

    const auto step_row = [&](int i, int col, const double* l, int ncol) {
        double* w = weights->row(static_cast<std::int16_t>(i)).data() + col;
        double* lc = lastchange->row(static_cast<std::int16_t>(i)).data() + col;
        const double x = neuron_at(static_cast<std::int16_t>(i)).output;
        for (int k = 0; k < ncol; ++k) {
            const double change = l[k] * x + mom * lc[k];
            lc[k] = change;
            w[k] = w[k] + change;
        }
    };
    for (int h = 0; h < nh; ++h) {
        // The sum over the row's weights before their step, as each is stepped.
        const int i = fh + h;
        double* w = weights->row(static_cast<std::int16_t>(i)).data() + (fo - 1);
        double* lc = lastchange->row(static_cast<std::int16_t>(i)).data() + (fo - 1);
        neuron& m = neuron_at(static_cast<std::int16_t>(i));
        const double x = m.output;
        double s = 0.0;
        for (int k = 0; k < no; ++k) {
            const double a = w[k];
            s = s + a * dout[k];
            const double change = ld[nh + k] * x + mom * lc[k];
            lc[k] = change;
            w[k] = a + change;
        }
        m.prevdelta = m.delta;
        m.delta = slope(m) * s;
        ld[h] = rate * m.delta;
    }
    step_row(n, fh - 1, ld, nh + no);
    for (int i = 1; i <= ninput; ++i)
        step_row(i, fh - 1, ld, nh);
}

void backpropnet::learn(const dynavec& errorvector)
{
    if (!ready()) return;
    const int nh = nhidden;
    const int no = noutput;
    const int fo = firstoutput();
    const double rate = learnrate;
    // scratch_: learnrate * delta of neurons firsthidden() .. N - 1 (exact:
    // the change is evaluated as (learnrate * delta) * output + momentum *
    // lastchange), then the output deltas again.
    double* ld = scratch_.data();
    double* dout = ld + nh + no;

    // Output deltas. A short error vector is read through get, which records
    // the missing elements and gives 0.0 for them.
    const double* e = errorvector.data();
    const int ne = errorvector.count();
    for (int k = 0; k < no; ++k) {
        neuron& o = neuron_at(static_cast<std::int16_t>(fo + k));
        const double ek = k < ne ? e[k] : errorvector.get(static_cast<std::int16_t>(k + 1));
        o.delta = slope(o) * ek;
        dout[k] = o.delta;
        ld[nh + k] = rate * o.delta;
    }

    if (nh < vector_width && no < vector_width)
        narrow_learn_step();
    else
        learn_step();
}
