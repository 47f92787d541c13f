#pragma once

#include <string>

#include "training/errorcurve.hpp"

// The error curve as CSV for other programs: a header line, then one row per
// epoch recorded (the curve keeps every epoch until it holds its most points,
// then every second, and so on): epoch, summed error, mean squared error and,
// when any epoch has them, the check file's summed error, mean squared error
// and share classified right. Figures the epoch lacks are empty fields;
// numbers are written in the shortest form that reads back to the same value.
std::string curve_csv(const errorcurve& curve);
