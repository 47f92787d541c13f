#include "core/transfer.hpp"

#include <cmath>
#include <limits>

// 2/pi and pi/2 are extended-precision constants: the product with 2/pi and the
// comparisons against pi/2 are made with a 64-bit mantissa.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the transfer functions need an 80-bit long double");

namespace {
constexpr long double two_over_pi = 0.6366197723675813431L;
constexpr long double half_pi = 1.5707963267948966193L;
} // namespace

namespace transfer {

double linear(double x) { return x; }

double arctangent(double x)
{
    // arctan in double, then one extended product rounded once to double.
    return static_cast<double>(static_cast<long double>(std::atan(x)) * two_over_pi);
}

double tanh(double x)
{
    const double e = std::exp(x);
    const double f = 1.0 / e;
    // Beyond about |x| = 709 one of e, f overflows and the quotient would be
    // inf/inf; the function's limits are the sensible answer there.
    if (std::isinf(e)) return 1.0;
    if (std::isinf(f)) return -1.0;
    return (e - f) / (e + f);
}

double halfsine(double x)
{
    const long double lx = x;
    if (lx > half_pi) return 1.0;
    if (lx < -half_pi) return -1.0;
    return std::sin(x);
}

double step(double x) { return x >= 0.0 ? 1.0 : -1.0; }

double sigmoid(double x) { return 1.0 / (std::exp(-x) + 1.0); }

double gaussian(double x) { return std::exp((-x) * x); }

double one(double) { return 1.0; }

double zero(double) { return 0.0; }

double darctangent(double x) { return 1.0 / (x * x + 1.0); }

double dtanhfast(double y) { return 1.0 - y * y; }

double dhalfsine(double x)
{
    const long double lx = x;
    if (lx > half_pi || lx < -half_pi) return 0.0;
    return std::cos(x);
}

double dsigmoidfast(double y) { return (1.0 - y) * y; }

double dgaussian(double x) { return (-2.0 * x) * gaussian(x); }

} // namespace transfer

transfer_function signalfunction(bool derivative, std::uint8_t n)
{
    if (n >= transfer_table.size()) return nullptr;
    const transfer_entry& entry = transfer_table[n];
    return derivative ? entry.derivative : entry.transfer;
}
