#pragma once

#include <cstdint>

#include "training/newnetwork.hpp"

// The rules a training run goes by.
struct trainingsettings {
    double maxerror = default_maxerror; // stop once an epoch's summed error is below it
    std::int32_t maxiterations = default_maxiterations; // stop once the epoch count passes it
    std::int32_t epochlimit = 0;        // stop after this many epochs (One Epoch: 1); 0: none
    bool randomorder = false;           // a fresh seeded order of the patterns every epoch
    // With a check set: stop once the check error has not improved for this
    // many epochs and put back the network of the best; 0: never.
    std::int32_t bestpatience = 0;
};
