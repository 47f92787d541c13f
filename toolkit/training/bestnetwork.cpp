/*
 * Keeps a copy of the network with the lowest check error, which restore puts back.
 */
#include "training/bestnetwork.hpp"

#include <cmath>

#include "backprop/feedforward.hpp"

bool bestnetwork::consider(std::int32_t epoch, double checkerror, const feedforward& net)
{
    // With a best of 0.5, only errors below 0.49995 count. The first call always keeps the
    // network.
    if (kept() && !(checkerror < error_ - least_improvement * std::fabs(error_))) return false;
    epoch_ = epoch;
    error_ = checkerror;
    net.save_learnt(weights_, changes_);
    return true;
}

void bestnetwork::restore(feedforward& net) const
{
    if (!kept()) return;
    net.restore_learnt(weights_, changes_);
}
