// The toolkit's exp, atan, sin and cos against __float128 (libquadmath):
// the share of correctly rounded results and the largest error in ulps, over
// random arguments in the ranges that networks meet and at the edges.
// Not part of the ctest run (it takes a while); run it as
//   elementary_accuracy [arguments per range]
// It exits with 1 when a function is off by 1 ulp or more anywhere or
// correctly rounded on less than 99.9% of the arguments.

#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/elementary.hpp"

namespace {

// The error of y in ulps of the true value v (the ulp of the double nearest v;
// subnormal ulps below 2^-1022).
double ulp_error(double y, __float128 v)
{
    const double nearest = static_cast<double>(v);
    if (std::isnan(nearest)) return std::isnan(y) ? 0.0 : INFINITY;
    if (std::isinf(nearest) || std::isinf(y)) return y == nearest ? 0.0 : INFINITY;
    int e = 0;
    std::frexp(nearest == 0.0 ? 0x1p-1074 : nearest, &e);
    const int ulp_exponent = std::max(e - 53, -1074);
    return static_cast<double>(fabsq((static_cast<__float128>(y) - v) /
                                     ldexpq(static_cast<__float128>(1.0), ulp_exponent)));
}

struct range {
    const char* name;
    double low, high;
    bool logarithmic; // uniform in log2|x| with a random sign
};

struct function {
    const char* name;
    double (*ours)(double);
    __float128 (*reference)(__float128);
    std::vector<range> ranges;
};

bool measure(const function& f, long count, std::mt19937_64& gen)
{
    bool good = true;
    long total = 0, rounded = 0;
    double worst = 0.0, worst_at = 0.0;
    for (const range& r : f.ranges) {
        std::uniform_real_distribution<double> pick(r.low, r.high);
        std::bernoulli_distribution sign(0.5);
        long range_rounded = 0;
        double range_worst = 0.0;
        for (long i = 0; i < count; ++i) {
            double x = pick(gen);
            if (r.logarithmic) x = (sign(gen) ? -1.0 : 1.0) * std::exp2(x);
            const double y = f.ours(x);
            const __float128 v = f.reference(x);
            const double err = ulp_error(y, v);
            const double nearest = static_cast<double>(v);
            if (y == nearest || (std::isnan(y) && std::isnan(nearest))) ++range_rounded;
            if (err > range_worst) range_worst = err;
            if (err > worst) {
                worst = err;
                worst_at = x;
            }
        }
        std::printf("  %-6s %-28s correctly rounded %9.5f%%  max %.4f ulp\n", f.name, r.name,
                    100.0 * static_cast<double>(range_rounded) / static_cast<double>(count),
                    range_worst);
        total += count;
        rounded += range_rounded;
    }
    const double share = static_cast<double>(rounded) / static_cast<double>(total);
    std::printf("%-6s %ld arguments: correctly rounded %.5f%%, max error %.4f ulp (at %a)\n",
                f.name, total, 100.0 * share, worst, worst_at);
    if (worst >= 1.0 || share < 0.999) good = false;
    return good;
}

double our_exp(double x) { return elementary::exp(x); }
double our_atan(double x) { return elementary::atan(x); }
double our_sin(double x) { return elementary::sin(x); }
double our_cos(double x) { return elementary::cos(x); }

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::mt19937_64 gen(20240516);
    const double half_pi = 0x1.921fb54442d18p0;
    const std::vector<function> functions = {
        {"exp",
         our_exp,
         expq,
         {{"-1 .. 1", -1.0, 1.0, false},
          {"-40 .. 40", -40.0, 40.0, false},
          {"-708 .. 709.78", -708.0, 709.78, false},
          {"|x| 2^-60 .. 2^-1", -60.0, -1.0, true},
          {"700 .. 709.79 (overflow)", 700.0, 709.79, false},
          {"-746 .. -700 (subnormal)", -746.0, -700.0, false}}},
        {"atan",
         our_atan,
         atanq,
         {{"-1 .. 1", -1.0, 1.0, false},
          {"-20 .. 20", -20.0, 20.0, false},
          {"|x| 2^-40 .. 2^60", -40.0, 60.0, true},
          {"|x| 2^-1074 .. 2^1023", -1074.0, 1023.0, true}}},
        {"sin",
         our_sin,
         sinq,
         {{"-pi/2 .. pi/2", -half_pi, half_pi, false},
          {"|x| 2^-40 .. 2^0.65", -40.0, 0.65, true},
          {"1.5 .. pi/2", 1.5, half_pi, false}}},
        {"cos",
         our_cos,
         cosq,
         {{"-pi/2 .. pi/2", -half_pi, half_pi, false},
          {"|x| 2^-40 .. 2^0.65", -40.0, 0.65, true},
          {"1.5 .. pi/2", 1.5, half_pi, false}}},
    };
    bool good = true;
    for (const function& f : functions)
        good = measure(f, count, gen) && good;
    return good ? 0 : 1;
}
