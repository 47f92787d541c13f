#pragma once

#include <string>

// The number formats of every log line and screen line. Pure: no state, no
// locale.

// x as w:d: fixed-point with d decimals (no point when d is 0; d is taken
// between 0 and 18), right-aligned in at least w characters, never cut.
// Rounding works on the first 18 significant decimal digits of x and takes a
// half away from zero; a negative value that rounds to zero keeps its minus
// sign. Non-finite values give "NAN", "INF" or "-INF".
std::string format_real(double x, int w, int d);

// n as w: decimal digits, a leading minus sign when negative, right-aligned in
// at least w characters (0: no padding).
std::string format_int(long long n, int w);
