#pragma once

// The toolkit's own exp, atan, sin and cos. A maths library chooses its code
// by processor (with or without fused multiply-add, vector units), and its
// paths differ in the last bit on some arguments; a training run meets
// thousands of them. These are built from IEEE additions, subtractions,
// multiplications and divisions alone (each correctly rounded, so the same
// on every processor), with table values held as two doubles and the leading
// products made exact, so that the one rounding that counts is the last
// addition. The result is within 1 ulp everywhere and correctly rounded for
// all but a tiny share of arguments.
//
// The build must not contract a * b + c into a fused multiply-add: the exact
// products below rely on every product being rounded on its own.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/generated/elementary_tables.hpp"

namespace elementary {

namespace detail {

// v with its mantissa cut to 26 significant bits: the product of two such
// values is exact, and v - high26(v) is exact.
[[gnu::always_inline]] inline double high26(double v)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & 0xFFFFFFFFF8000000u);
}

// 2^m for m in -1022 .. 1023.
[[gnu::always_inline]] inline double power_of_two(std::int64_t m)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(m + 1023) << 52);
}

// exp(x) = 2^m * (hi + lo) with hi in about 0.7 .. 2 and |lo| below 2^-16,
// for |x| below about 746.
[[gnu::always_inline]] inline void exp_scaled(double x, std::int64_t& m, double& hi, double& lo)
{
    // k = round(x * 128 / ln 2) by the rounding of an addition to 1.5 * 2^52:
    // the low bits of that sum are k.
    constexpr double round_shift = 0x1.8p52;
    const double shifted = x * exp_inverse_step + round_shift;
    const auto k = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(shifted) -
                                             std::bit_cast<std::uint64_t>(round_shift));
    const double kd = shifted - round_shift;
    m = k >> 7;
    const exp_entry& t = exp_table[static_cast<std::size_t>(k & 127)];

    // r = x - k * ln2/128 as r + r_lo: k * step_hi and x - k * step_hi are
    // exact, |r| <= ln2/256.
    const double a = x - kd * exp_step_hi;
    const double b = kd * exp_step_lo;
    const double r = a - b;
    const double r_lo = (a - r) - b;

    // exp(r) - 1 - r, Taylor to r^6 (the r^7 term is below 2^-72).
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double p =
        r2 * (0.5 + r * (1.0 / 6)) + r4 * ((1.0 / 24 + r * (1.0 / 120)) + r2 * (1.0 / 720));

    // 2^(j/128) * exp(r) = t.hi + t.hi * r + the small rest; the leading part
    // of t.hi * r is an exact product and its sum with t.hi is kept in two
    // parts, so that only the final addition rounds at the result's scale.
    const double t_hi = t.hi1 + t.hi2; // exact
    const double r1 = high26(r), rr = r - r1;
    const double lead = t.hi1 * r1;
    const double s = t_hi + lead;
    const double s_err = lead - (s - t_hi);
    const double rest = (t.hi1 * rr + t.hi2 * r) + (t_hi * (p + r_lo) + (t.lo + t.lo * r));
    hi = s;
    lo = s_err + rest;
}

// exp where the result is not a normal double well inside the range (NaN,
// infinities, overflow, results near or below the smallest normal).
[[gnu::noinline, gnu::cold]] inline double exp_edge(double x)
{
    if (x != x) return x + x;
    if (x > 709.8) return 0x1p1023 * 0x1p1023;    // +inf, overflow
    if (x < -746.0) return 0x1p-1022 * 0x1p-1022; // +0, underflow
    std::int64_t m = 0;
    double hi, lo;
    exp_scaled(x, m, hi, lo);
    // Scale in two steps, the first exact, the second rounding once to the
    // result (overflowing past 709.78).
    if (m > 0) return (hi + lo) * power_of_two(m - 1) * 2.0;
    const double y = (hi + lo) * power_of_two(m + 64);
    if (y >= 0x1p-958) return y * 0x1p-64;
    // A subnormal result: round hi + lo to the grid of 2^-1074 in one step.
    // Scaled by 2^(1074 + m) (exactly) the grid is the integers: round the
    // leading part to an integer by adding 2^52, then move by one where the
    // rest passes a half.
    const double y_hi = hi + lo;
    const double y_lo = lo - (y_hi - hi);
    const double a = y_hi * power_of_two(m + 1074); // 0 <= a < 2^52
    const double b = y_lo * power_of_two(m + 1074);
    constexpr double round_shift = 0x1p52;
    double n = (a + round_shift) - round_shift;
    const double rest = (a - n) + b; // a - n is exact, within +-1/2
    if (rest > 0.5 || (rest == 0.5 && b > 0.0))
        n += 1.0;
    else if (rest < -0.5 || (rest == -0.5 && b < 0.0))
        n -= 1.0;
    return n * 0x1p-1074;
}

// F(x + x_lo) for F = sin (table sin_table) on 0 <= x <= pi/2 or F = cos
// (cos_table) on 0 <= x < cos_limit, x_lo taken as 0 unless with_lo, |x_lo|
// below 2^-52. With c = j/64 nearest x, r = x - c, R = r + x_lo, and F, G =
// F' at c from the table row:
//   F + g1 r + (g2 r + G x_lo) + G (sin R - R) + F (cos R - 1),
// where g1 r is exact and its sum with F kept in two parts (|g1 r| <= |F|,
// or F = 0), so that only the final addition rounds at the result's scale.
template <bool with_lo, std::size_t rows>
[[gnu::always_inline]] inline double sin_cos_positive(double x, double x_lo,
                                                      const std::array<sin_cos_row, rows>& table)
{
    // c = j/64 by the rounding of an addition to 1.5 * 2^46, whose ulp is
    // 1/64: the low bits of that sum are j. r = x - c is exact (x = r when
    // j = 0, else x and c are within a factor 2).
    constexpr double round_shift = 0x1.8p46;
    const double shifted = x + round_shift;
    const auto j = static_cast<std::size_t>(std::bit_cast<std::uint64_t>(shifted) -
                                            std::bit_cast<std::uint64_t>(round_shift));
    const sin_cos_row& t = table[j];
    const double r = x - (shifted - round_shift);
    // Without x_lo its terms are left out: the compiler may not drop an
    // addition or a product of zero itself.
    const double big_r = with_lo ? r + x_lo : r;
    const double r2 = big_r * big_r;
    // G (sin R - R) + F (cos R - 1) = R^2 (G R ps + F pc), Taylor to R^7 and
    // R^6 (|R| <= 1/128: the next terms are below 2^-74 of the result).
    const double ps = -1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040));
    const double pc = -0.5 + r2 * (1.0 / 24 + r2 * (-1.0 / 720));
    const double small = r2 * ((t.g * big_r) * ps + t.f_hi * pc);

    const double lead = t.g1 * r;
    const double s = t.f_hi + lead;
    const double s_err = lead - (s - t.f_hi);
    const double linear = with_lo ? t.g2 * r + t.g * x_lo : t.g2 * r;
    const double rest = (t.f_lo + linear) + small;
    return s + (s_err + rest);
}

// y^n for n a power of two, by squaring.
template <std::size_t n> [[gnu::always_inline]] inline double power(double y)
{
    if constexpr (n == 1)
        return y;
    else {
        const double half = power<n / 2>(y);
        return half * half;
    }
}

// d[0] + d[1] y + ... + d[n - 1] y^(n - 1) by Estrin's scheme (pairs, then
// pairs of pairs): a shorter chain of dependent operations than Horner's.
template <std::size_t n> [[gnu::always_inline]] inline double estrin(const double* d, double y)
{
    if constexpr (n == 1)
        return d[0];
    else {
        constexpr std::size_t low = std::bit_floor(n - 1);
        return estrin<low>(d, y) + power<low>(y) * estrin<n - low>(d + low, y);
    }
}

// atan(x) - x: x^3 (-1/3 + x^2/5 - ...) to the x^15 term, for |x| <= 2^-4
// (the x^17 term is below 2^-68).
[[gnu::always_inline]] inline double atan_series(double x)
{
    static constexpr double d[] = {-1.0 / 3,  1.0 / 5,  -1.0 / 7, 1.0 / 9,
                                   -1.0 / 11, 1.0 / 13, -1.0 / 15};
    const double x2 = x * x;
    return x * (x2 * estrin<7>(d, x2));
}

// atan(x) where |x| is outside the table: small, large, infinite or NaN.
[[gnu::noinline]] inline double atan_outside(double x)
{
    const double a = std::fabs(x);
    if (a < 1.0) {
        if (a < 0x1p-27) return x; // x^3/3 is below a quarter ulp
        // |x| < 2^-6: the series' terms are below 2^-13 of x.
        return x + atan_series(x);
    }
    if (!(a < 0x1p53)) {
        if (a != a) return x + x;
        // pi/2 - 1/a; the next term, 1/(3a^3), is far below half an ulp.
        return std::copysign(half_pi_hi + (half_pi_lo - 1.0 / a), x);
    }
    // atan a = pi/2 - atan(1/a), 1/a = r + r_lo with r the rounded quotient:
    // r a - 1 is exact in its leading product (26-bit halves) and small, and
    // r_lo = -r (r a - 1) to far more bits than count.
    const double r = 1.0 / a;
    const double a1 = high26(a), a2 = a - a1;
    const double r1 = high26(r), r2 = r - r1;
    const double residual = ((r1 * a1 - 1.0) + (r1 * a2 + r2 * a1)) + r2 * a2;
    const double r_lo = -(r * residual);
    // atan(r + r_lo) = r + r_lo + atan_series(r), r <= 2^-4; pi/2 - r is
    // kept in two parts.
    const double s = half_pi_hi - r;
    const double s_err = (half_pi_hi - s) - r;
    return std::copysign(s + ((s_err + half_pi_lo) - (r_lo + atan_series(r))), x);
}

} // namespace detail

// e^x. Overflows to +inf past about 709.78; subnormal results below about
// -708.40, +0 below about -745.13.
[[gnu::always_inline]] inline double exp(double x)
{
    if (!(std::fabs(x) < 708.0)) return detail::exp_edge(x);
    using namespace detail;
    // k = round(x * 512 / ln 2) by the rounding of an addition to 1.5 * 2^52:
    // the low bits of that sum are k.
    constexpr double round_shift = 0x1.8p52;
    const double shifted = x * exp_fast_inverse_step + round_shift;
    const std::uint64_t k =
        std::bit_cast<std::uint64_t>(shifted) - std::bit_cast<std::uint64_t>(round_shift);
    const double kd = shifted - round_shift;
    const double_pair& t = exp_fast_table[static_cast<std::size_t>(k & 511)];

    // r = x - k * ln2/512, rounded once (x - k * step_hi is exact), |r| <= 2^-10.5.
    const double a = x - kd * exp_fast_step_hi;
    const double b = kd * exp_fast_step_lo;
    const double r = a - b;

    // exp(r) - 1 - r, Taylor to r^5 (the r^6 term is below 2^-72).
    const double r2 = r * r;
    const double p = r2 * (0.5 + r * (1.0 / 6)) + (r2 * r2) * (1.0 / 24 + r * (1.0 / 120));

    // 2^(j/512) exp(r) = t.hi + (t.hi (r + p) + t.lo): the small term is below
    // 2^-9.5 of the result, so its roundings cost about 2^-10 ulp at most.
    const double y = t.hi + (t.hi * (r + p) + t.lo);
    // The result is a normal double: 2^(k >> 9) goes straight into the
    // exponent (an arithmetic shift: k may be negative).
    const auto m = static_cast<std::int64_t>(k) >> 9;
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(y) +
                                 (static_cast<std::uint64_t>(m) << 52));
}

// arctan(x), for every double.
[[gnu::always_inline]] inline double atan(double x)
{
    using namespace detail;
    const double a = std::fabs(x);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
    // The table covers 2^atan_low_exponent <= a < 2^atan_high_exponent; one
    // unsigned comparison tells, and NaN falls outside too.
    constexpr std::uint64_t low_bits = std::uint64_t{1023 + atan_low_exponent} << 52;
    constexpr std::uint64_t high_bits = std::uint64_t{1023 + atan_high_exponent} << 52;
    if (bits - low_bits >= high_bits - low_bits) [[unlikely]]
        return atan_outside(x);

    // The bin of a is its exponent and leading mantissa bits; c is its centre,
    // so that h = a - c is exact (a and c are within a factor 2) and
    // |h| <= c / 2^(atan_bin_bits + 1).
    constexpr int shift = 52 - atan_bin_bits;
    const atan_entry& t = atan_table[static_cast<std::size_t>((bits - low_bits) >> shift)];
    constexpr std::uint64_t bin_mask = ~((std::uint64_t{1} << shift) - 1);
    const double c = std::bit_cast<double>((bits & bin_mask) | (std::uint64_t{1} << (shift - 1)));
    const double h = a - c;

    // atan(c + h) = hi + d1_hi h + (lo + h (d1_lo + h (d2 + h (d3 + ...)))):
    // d1_hi * h is exact (d1_hi has atan_bin_bits + 2 significant bits, h at
    // most 51 - atan_bin_bits) and its sum with hi is kept in two parts, so
    // that only the final addition rounds at the result's scale; the rest is
    // below 2^-14 of the result.
    const double lead = t.d1_hi * h;
    const double s = t.hi + lead;
    const double s_err = lead - (s - t.hi);
    const double p = estrin<atan_degree - 1>(t.d.data(), h);
    const double rest = t.lo + h * (t.d1_lo + h * p);
    return std::copysign(s + (s_err + rest), x);
}

// sin(x) for |x| <= pi/2 (the double nearest it); NaN outside.
[[gnu::always_inline]] inline double sin(double x)
{
    const double a = std::fabs(x);
    if (!(a <= detail::half_pi_hi)) return (x - x) / (x - x);
    return std::copysign(detail::sin_cos_positive<false>(a, 0.0, detail::sin_table), x);
}

// cos(x) for |x| <= pi/2 (the double nearest it); NaN outside.
[[gnu::always_inline]] inline double cos(double x)
{
    using namespace detail;
    const double a = std::fabs(x);
    if (a < cos_limit) [[likely]]
        return sin_cos_positive<false>(a, 0.0, cos_table);
    if (!(a <= half_pi_hi)) return (x - x) / (x - x);
    // Nearer pi/2, cos c and -sin c * r cancel, and the result would be no
    // more exact than the small terms; sin(pi/2 - a) keeps it to the last
    // bit: pi/2 - a = y + half_pi_lo, y exact (a > pi/4).
    return sin_cos_positive<true>(half_pi_hi - a, half_pi_lo, sin_table);
}

} // namespace elementary
