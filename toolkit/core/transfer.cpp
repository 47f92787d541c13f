#include "core/transfer.hpp"

#include <cmath>

#include "core/elementary.hpp"
#include "core/extended.hpp"

// 2/pi and pi/2 are extended-precision constants: the product with 2/pi and the
// comparisons against pi/2 are made with a 64-bit mantissa (core/extended.hpp).

namespace transfer {

double linear(double x) { return x; }

double arctangent(double x)
{
    // arctan in double, then one extended product rounded once to double.
    return extended::multiply(elementary::atan(x), extended::two_over_pi);
}

double tanh(double x)
{
    const double e = elementary::exp(x);
    const double f = 1.0 / e;
    // Beyond about |x| = 709 one of e, f overflows and the quotient would be
    // inf/inf; the function's limits are the sensible answer there.
    if (std::isinf(e)) return 1.0;
    if (std::isinf(f)) return -1.0;
    return (e - f) / (e + f);
}

double halfsine(double x)
{
    if (extended::greater(x, extended::half_pi)) return 1.0;
    if (extended::greater(-x, extended::half_pi)) return -1.0;
    return elementary::sin(x);
}

double step(double x) { return x >= 0.0 ? 1.0 : -1.0; }

double sigmoid(double x) { return 1.0 / (elementary::exp(-x) + 1.0); }

double gaussian(double x) { return elementary::exp((-x) * x); }

double one(double) { return 1.0; }

double zero(double) { return 0.0; }

double darctangent(double x) { return 1.0 / (x * x + 1.0); }

double dtanhfast(double y) { return 1.0 - y * y; }

double dhalfsine(double x)
{
    if (extended::greater(x, extended::half_pi) || extended::greater(-x, extended::half_pi))
        return 0.0;
    return elementary::cos(x);
}

double dsigmoidfast(double y) { return (1.0 - y) * y; }

double dgaussian(double x) { return (-2.0 * x) * gaussian(x); }

double relu(double x)
{
    // Neither comparison holds for NaN, which is passed on.
    if (x > 0.0) return x;
    return x <= 0.0 ? 0.0 : x;
}

double leakyrelu(double x) { return x > 0.0 ? x : 0.01 * x; }

double drelufast(double y) { return y > 0.0 ? 1.0 : 0.0; }

double dleakyrelufast(double y) { return y > 0.0 ? 1.0 : 0.01; }

} // namespace transfer

transfer_function signalfunction(bool derivative, std::uint8_t n)
{
    if (n >= transfer_table.size()) return nullptr;
    const transfer_entry& entry = transfer_table[n];
    return derivative ? entry.derivative : entry.transfer;
}

transfer_function layered_signalfunction(bool derivative, std::uint8_t n)
{
    if (n >= layered_transfer_table.size()) return nullptr;
    const transfer_entry& entry = layered_transfer_table[n];
    return derivative ? entry.derivative : entry.transfer;
}
