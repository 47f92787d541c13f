#include "training/bestnetwork.hpp"

#include <algorithm>
#include <cmath>

#include "backprop/backpropnet.hpp"

namespace {

void copy_out(const dynamat& m, std::vector<double>& to)
{
    to.clear();
    to.reserve(static_cast<std::size_t>(m.nrows()) * static_cast<std::size_t>(m.ncols()));
    for (std::int16_t i = 1; i <= m.nrows(); ++i) {
        const dynavec& row = m.row(i);
        to.insert(to.end(), row.data(), row.data() + row.count());
    }
}

void copy_in(const std::vector<double>& from, dynamat& m)
{
    auto at = from.begin();
    for (std::int16_t i = 1; i <= m.nrows(); ++i) {
        dynavec& row = m.row(i);
        std::copy_n(at, row.count(), row.data());
        at += row.count();
    }
}

} // namespace

bool bestnetwork::consider(std::int32_t epoch, double checkerror, const backpropnet& net)
{
    if (kept() && !(checkerror < error_ - least_improvement * std::fabs(error_))) return false;
    epoch_ = epoch;
    error_ = checkerror;
    copy_out(*net.weights, weights_);
    copy_out(*net.lastchange, changes_);
    return true;
}

void bestnetwork::restore(backpropnet& net) const
{
    if (!kept()) return;
    copy_in(weights_, *net.weights);
    copy_in(changes_, *net.lastchange);
}
