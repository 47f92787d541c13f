#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "training/checkset.hpp"

// Why a training run ended, with its figures, as the results tell it; the
// status line keeps its own short texts.
enum class stopcause {
    maxerror,   // an epoch's summed error fell below the maximum error
    iterations, // the iteration limit was passed
    stopped,    // Stop
    bestcheck,  // the check error stopped improving
    oneepoch,   // One Epoch
};

struct trainingend {
    stopcause cause = stopcause::maxerror;
    std::int32_t epoch = 0; // the run's last epoch, counted from 1 in this run
    double error = 0.0;     // its summed error
    double mse = 0.0;       // its mean squared error
    double maxerror = 0.0;
    std::int32_t maxiterations = 0;
    // The epoch whose network was put back, when stopping at the best check
    // network; 0 when none was.
    std::int32_t bestepoch = 0;
    std::int32_t patience = 0;
    // That epoch's own figures: its summed and mean squared error.
    double besterror = 0.0;
    double bestmse = 0.0;
    // The check file's figures for the network kept, when there is one.
    std::optional<checkfigures> check;
};

// "Stopped at epoch 40: the error summed while the epoch learnt 0.0981 (mean squared
// 0.002410) fell below the maximum error 0.1000." and the like; with a
// check file a second sentence gives its figures.
std::string describe(const trainingend& end);

// The check figures as the results and the window show them: "check error
// 0.123, mean squared 0.00456, 97.5% right".
std::string describe(const checkfigures& f);
