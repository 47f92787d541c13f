#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "core/elementary.hpp"

// The vector loops of run and learn, for the files of the training loops
// alone (backprop/layersteps.hpp names them): every kernel is inlined into
// the functions marked GNAT_CLONED there, which come in an AVX2 and a plain
// build, chosen once at load time by the processor; all round alike. With
// GNAT_PLAIN_LOOPS defined only the plain build is made, so that it can be
// tested on a processor that would pick AVX2.
//
// The kernels keep every sum in the order of the algorithm: each
// destination's sum adds its sources one by one, and every product and sum is
// rounded to double as written (the build forbids contraction into fused
// multiply-adds). Vectorising across destinations, or across the rows of
// several sums at once, therefore changes no bit; regrouping any sum below,
// however harmless it looks, does.
#define GNAT_KERNEL [[gnu::always_inline]] inline
// A GNAT_CLONED function is called only in the file that defines it, below
// its definition: clang names the dispatcher of the two builds apart from the
// function, so that a call from another file would not find it, and refuses
// to clone a function that has been called before. Other processors than
// x86-64 have the plain build alone.
#if defined(GNAT_PLAIN_LOOPS) || !defined(__x86_64__)
#define GNAT_CLONED
#else
#define GNAT_CLONED __attribute__((target_clones("avx2", "default")))
#endif

// Lanes of a and b picked by index (0 .. 3 from a, 4 .. 7 from b), in the
// spelling of each compiler (the fuzzing build uses clang).
#if defined(__clang__)
#define SHUFFLE4(a, b, i, j, k, l) __builtin_shufflevector(a, b, i, j, k, l)
#else
#define SHUFFLE4(a, b, i, j, k, l) __builtin_shuffle(a, b, backprop_kernels::v4i{i, j, k, l})
#endif

namespace backprop_kernels {

// The step of one weight, or of four side by side, in place:
// change := ld * x + mom * lc (ld = learnrate * delta of the receiving
// neuron, x = output of the sending one), lc := change, w := w + change.
// Every weight step of learn is this one expression.
template <class T> GNAT_KERNEL void step_weight(T& w, T& lc, const T& ld, const T& x, const T& mom)
{
    const T change = ld * x + mom * lc;
    lc = change;
    w = w + change;
}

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

// Four doubles; the plain build splits them into pairs. The vectors only
// ever live inside the cloned functions (every helper is inlined), so the
// warning that passing them would depend on the build does not apply. Clang
// gives it at each call of load4 or splat4, all of them between this push
// and its pop; GCC gives it at the end of each file of the loops, and is
// silenced there (by backprop/layersteps.hpp).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
using v4d = double __attribute__((vector_size(32)));
using v4i = std::int64_t __attribute__((vector_size(32)));

GNAT_KERNEL v4d load4(const double* p)
{
    v4d v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

GNAT_KERNEL void store4(double* p, const v4d& v) { std::memcpy(p, &v, sizeof v); }

GNAT_KERNEL v4d splat4(double x) { return v4d{x, x, x, x}; }

using v4u = std::uint64_t __attribute__((vector_size(32)));

// 1 / (exp(z) + 1) in four lanes. Each lane takes elementary::exp's steps,
// the same operations in the same order, so each gives the bits that the
// scalar sigmoid gives. False, with out untouched, when a lane is outside
// exp's main range (|z| >= 708, or NaN).
GNAT_KERNEL bool sigmoid_lanes(const v4d& z, v4d& out)
{
    using namespace elementary::detail;
    const v4u magnitude = std::bit_cast<v4u>(z) & 0x7FFFFFFFFFFFFFFFu;
    const v4d az = std::bit_cast<v4d>(magnitude);
    const auto inside = az < 708.0;
    if (!(inside[0] && inside[1] && inside[2] && inside[3])) return false;

    const double round_shift = 0x1.8p52;
    const v4d shifted = z * exp_fast_inverse_step + round_shift;
    const v4u k = std::bit_cast<v4u>(shifted) - std::bit_cast<std::uint64_t>(round_shift);
    const v4d kd = shifted - round_shift;
    const v4u j = k & 511u;
    const v4d hi = {exp_fast_table[j[0]].hi, exp_fast_table[j[1]].hi, exp_fast_table[j[2]].hi,
                    exp_fast_table[j[3]].hi};
    const v4d lo = {exp_fast_table[j[0]].lo, exp_fast_table[j[1]].lo, exp_fast_table[j[2]].lo,
                    exp_fast_table[j[3]].lo};
    const v4d a = z - kd * exp_fast_step_hi;
    const v4d b = kd * exp_fast_step_lo;
    const v4d r = a - b;
    const v4d r2 = r * r;
    const v4d p = r2 * (0.5 + r * (1.0 / 6)) + (r2 * r2) * (1.0 / 24 + r * (1.0 / 120));
    const v4d y = hi + (hi * (r + p) + lo);
    const v4i m = std::bit_cast<v4i>(k) >> 9;
    const v4u e = std::bit_cast<v4u>(y) + (std::bit_cast<v4u>(m) << 52);
    out = 1.0 / (std::bit_cast<v4d>(e) + 1.0);
    return true;
}

// The sigmoids of four neurons at once: y[k] := 1 / (exp(-(gain[k] * x[k]))
// + 1), as sigmoid_lanes gives them. False, with y untouched, when a lane is
// at exp's edges: the caller then goes one by one.
GNAT_KERNEL bool sigmoid4(const double* x, const double* gain, double* y)
{
    v4d out;
    if (!sigmoid_lanes(-(load4(gain) * load4(x)), out)) return false;
    store4(y, out);
    return true;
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

// s[d] := 0.0 + x * w[d]: the first term of every sum. The 0.0 + is the start
// of the sum, not decoration: a product of -0.0 (a zero factor, the signs
// differing) must give +0.0, as 0.0 + ... does. Storing the product alone
// would leave -0.0, which every later -0.0 term keeps, into the activation
// and a linear neuron's output.
GNAT_KERNEL void first_terms(double* s, double x, const double* w, int n)
{
    const v4d xv = splat4(x), zero = splat4(0.0);
    int d = 0;
    for (; d + 4 <= n; d += 4)
        store4(s + d, zero + xv * load4(w + d));
    tail(d, n, [&](int k) { s[k] = 0.0 + x * w[k]; });
}

// add_terms for K sources in a row (K = 4 or 8), each sum taking their terms
// in source order: the sums stay in registers across the K sources. The loops
// over r have a constant count and unroll completely.
template <int K>
GNAT_KERNEL void add_terms_block(double* s, const double* x, const double* const* w, int n)
{
    v4d xs[K];
    for (int r = 0; r < K; ++r)
        xs[r] = splat4(x[r]);
    int d = 0;
    for (; d + 4 <= n; d += 4) {
        v4d t = load4(s + d);
        for (int r = 0; r < K; ++r)
            t = t + xs[r] * load4(w[r] + d);
        store4(s + d, t);
    }
    tail(d, n, [&](int k) {
        double t = s[k];
        for (int r = 0; r < K; ++r)
            t = t + x[r] * w[r][k];
        s[k] = t;
    });
}

// The weight steps of K sending neurons in a row (K = 1, 4 or 8), each
// weight used for the next pattern's sums right after its step: row r's
// weights w[r][d] step as in step_weights (with the row's output xold[r] of
// the pattern learnt), and then xnew[r] * w[r][d], from the stepped weight
// and the row's output for the next pattern, joins s[d], the rows in order.
// First: these rows start every sum, s[d] := 0.0 + ..., as first_terms.
// One visit to each weight instead of a step now and a read at the next run.
template <int K, bool First>
GNAT_KERNEL void step_then_add(double* s, const double* xold, const double* xnew, double* const* w,
                               double* const* lc, const double* ld, double mom, int n)
{
    const v4d m = splat4(mom);
    v4d xo[K], xn[K];
    for (int r = 0; r < K; ++r) {
        xo[r] = splat4(xold[r]);
        xn[r] = splat4(xnew[r]);
    }
    int d = 0;
    for (; d + 4 <= n; d += 4) {
        const v4d l = load4(ld + d);
        v4d t = First ? splat4(0.0) : load4(s + d);
        for (int r = 0; r < K; ++r) {
            v4d a = load4(w[r] + d), c = load4(lc[r] + d);
            step_weight(a, c, l, xo[r], m);
            store4(lc[r] + d, c);
            store4(w[r] + d, a);
            t = t + xn[r] * a;
        }
        store4(s + d, t);
    }
    tail(d, n, [&](int k) {
        double t = First ? 0.0 : s[k];
        for (int r = 0; r < K; ++r) {
            double a = w[r][k];
            step_weight(a, lc[r][k], ld[k], xold[r], mom);
            w[r][k] = a;
            t = t + xnew[r] * a;
        }
        s[k] = t;
    });
}

// The weight steps of one sending neuron (output x) to n destinations, with
// ld[j] = learnrate * delta(j).
GNAT_KERNEL void step_weights(double* w, double* lc, const double* ld, double x, double mom, int n)
{
    const v4d xv = splat4(x), m = splat4(mom);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        v4d c = load4(lc + j), a = load4(w + j);
        step_weight(a, c, load4(ld + j), xv, m);
        store4(lc + j, c);
        store4(w + j, a);
    }
    tail(j, n, [&](int k) { step_weight(w[k], lc[k], ld[k], x, mom); });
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
        v4d a0 = load4(w0 + o), a1 = load4(w1 + o), a2 = load4(w2 + o), a3 = load4(w3 + o);
        // The products come from the weights before their step.
        const v4d p0 = a0 * dv, p1 = a1 * dv, p2 = a2 * dv, p3 = a3 * dv;
        v4d k0 = load4(c0 + o), k1 = load4(c1 + o), k2 = load4(c2 + o), k3 = load4(c3 + o);
        step_weight(a0, k0, lv, x0, m);
        step_weight(a1, k1, lv, x1, m);
        step_weight(a2, k2, lv, x2, m);
        step_weight(a3, k3, lv, x3, m);
        store4(c0 + o, k0);
        store4(c1 + o, k1);
        store4(c2 + o, k2);
        store4(c3 + o, k3);
        store4(w0 + o, a0);
        store4(w1 + o, a1);
        store4(w2 + o, a2);
        store4(w3 + o, a3);
        // t_k = (p0[k], p1[k], p2[k], p3[k]): the four rows' terms of column
        // o + k. The four adds below, t_0, t_1, t_2, t_3 in that order, are
        // each row's sum in column order; any other order of them (evens
        // first, say) changes bits.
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
            double a = w[r][k];
            t[r] = t[r] + a * d[k];
            step_weight(a, lc[r][k], ld[k], x[r], mom);
            w[r][k] = a;
        }
    });
    for (int r = 0; r < 4; ++r)
        s[r] = t[r];
}

// step_weights, asking the cache meanwhile for the next row's weights pw and
// changes plc at the same columns: its rows are far apart in memory, and the
// hardware does not guess the jump. Eight columns a turn are 64 bytes, a
// cache line's worth, so each line is asked for about once. Both halves are
// read before either is written: the loads need not wait for the stores.
GNAT_KERNEL void step_and_fetch(double* w, double* lc, const double* ld, double x, double mom,
                                int n, const double* pw, const double* plc)
{
    const v4d xv = splat4(x), m = splat4(mom);
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        __builtin_prefetch(pw + j, 1, 3);
        __builtin_prefetch(plc + j, 1, 3);
        v4d c0 = load4(lc + j), c1 = load4(lc + j + 4);
        v4d a0 = load4(w + j), a1 = load4(w + j + 4);
        step_weight(a0, c0, load4(ld + j), xv, m);
        step_weight(a1, c1, load4(ld + j + 4), xv, m);
        store4(lc + j, c0);
        store4(lc + j + 4, c1);
        store4(w + j, a0);
        store4(w + j + 4, a1);
    }
    step_weights(w + j, lc + j, ld + j, x, mom, n - j);
}

#pragma GCC diagnostic pop

// One row's sum w[0] * d[0] + w[1] * d[1] + ..., in that order.
GNAT_KERNEL double dot(const double* w, const double* d, int n)
{
    double s = 0.0;
    for (int o = 0; o < n; ++o)
        s = s + w[o] * d[o];
    return s;
}

} // namespace backprop_kernels
