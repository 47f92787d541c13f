#pragma once

// Steps with a 64-bit mantissa, done on integer mantissas: the transfer
// functions multiply by 2/pi and compare against pi/2 in that precision, and
// `long double` has it only on x86-64 (arm64's is 128-bit). The results are
// those of an 80-bit x87 product or comparison, rounded once more to double.

#include <bit>
#include <cmath>
#include <cstdint>

namespace extended {

// A positive constant mantissa * 2^exponent with a 64-bit mantissa (top bit
// set).
struct constant {
    std::uint64_t mantissa;
    int exponent;
};

inline constexpr constant two_over_pi{0xA2F9836E4E44152Au, -64}; // 0.6366197723675813431
inline constexpr constant half_pi{0xC90FDAA22168C235u, -63};     // 1.5707963267948966193

namespace detail {

// v / 2^drop rounded to nearest, ties to even (drop >= 0).
inline unsigned __int128 round_off(unsigned __int128 v, int drop)
{
    if (drop == 0) return v;
    if (drop > 127) return 0; // below half of the last place: v < 2^117 here
    const unsigned __int128 kept = v >> drop;
    const unsigned __int128 rest = v - (kept << drop);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) return kept + 1;
    return kept;
}

// A finite nonzero double as m * 2^e, m of 1 .. 53 bits.
inline void decompose(double x, std::uint64_t& m, int& e)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    m = bits & 0xFFFFFFFFFFFFFu;
    if (field == 0) {
        e = -1074;
    } else {
        m |= std::uint64_t{1} << 52;
        e = field - 1075;
    }
}

} // namespace detail

// x * c rounded to a 64-bit mantissa, then to double (subnormal, infinite or
// zero where the double range ends), both to nearest, ties to even.
inline double multiply(double x, constant c)
{
    if (x == 0.0 || !std::isfinite(x)) return x * 0.5; // zeros, infinities, NaN keep their kind
    std::uint64_t m;
    int e;
    detail::decompose(x, m, e);
    unsigned __int128 p = static_cast<unsigned __int128>(m) * c.mantissa;
    e += c.exponent;

    // To 64 significant bits (the exponent range of the 80-bit format is far
    // wider than the products met here).
    int width = 128 - (std::countl_zero(static_cast<std::uint64_t>(p >> 64)) +
                       (static_cast<std::uint64_t>(p >> 64) == 0
                            ? std::countl_zero(static_cast<std::uint64_t>(p))
                            : 0));
    if (width > 64) {
        const int drop = width - 64;
        p = detail::round_off(p, drop);
        e += drop;
        if (p >> 64) { // rounded up to 2^64
            p >>= 1;
            ++e;
        }
        width = 64;
    }

    // Then to the double's precision: 53 bits, fewer below 2^-1022.
    const int top = e + width - 1; // exponent of the leading bit
    int drop = width - 53;
    if (top < -1022) drop += -1022 - top;
    if (drop > 0) {
        p = detail::round_off(p, drop);
        e += drop;
    }
    const double magnitude = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(p)), e);
    return std::signbit(x) ? -magnitude : magnitude;
}

// x > c, exactly; false for NaN.
inline bool greater(double x, constant c)
{
    if (!(x > 0.0)) return false;
    if (std::isinf(x)) return true;
    std::uint64_t m;
    int e;
    detail::decompose(x, m, e);
    // Both as a 64-bit mantissa with the top bit set.
    const int shift = std::countl_zero(m);
    m <<= shift;
    e -= shift;
    if (e != c.exponent) return e > c.exponent;
    return m > c.mantissa;
}

} // namespace extended
