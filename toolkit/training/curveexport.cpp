/*
 * Writes the curve's drawn points as CSV rows, adding the three check columns only when some point
 * has check figures.
 */
#include "training/curveexport.hpp"

#include <charconv>
#include <cmath>

namespace {

void put(std::string& out, double x)
{
    out += ',';
    // A missing figure (NaN) leaves just the comma, an empty field.
    if (std::isnan(x)) return;
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    // to_chars without a format gives the shortest form that reads back to the same value; a
    // failure leaves the field empty.
    if (ec == std::errc()) out.append(buffer, end);
}

} // namespace

std::string curve_csv(const errorcurve& curve)
{
    const bool check = curve.has_check();
    std::string out = "epoch,summed error,mean squared error";
    if (check) out += ",check summed error,check mean squared error,check share right";
    out += '\n';
    for (const errorcurve::point& p : curve.drawn()) {
        out += std::to_string(p.epoch);
        put(out, p.error);
        put(out, p.mse);
        if (check) {
            put(out, p.checkerror);
            put(out, p.checkmse);
            put(out, p.checkright);
        }
        out += '\n';
    }
    return out;
}
