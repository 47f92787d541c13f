#pragma once

#include <cstdint>
#include <optional>

#include "training/checkset.hpp"

class feedforward;
class resultstable;
struct trainingend;

// One epoch's figures, as a run reports them after the epoch.
struct epochfigures {
    std::int32_t epoch = 0; // counted from 1 in this run
    double summed = 0.0;    // sum of |desired - output| before each pattern's learning step
    double mse = 0.0;       // mean of (desired - output)^2 over the same
    std::optional<checkfigures> check; // with a check set
};

// What a training run tells whoever started it, and what it asks of them.
// Every call has a default that does nothing, so that a bench or a script
// overrides only what it shows.
class trainingwatch {
public:
    virtual ~trainingwatch() = default;

    // Before each epoch and, within one, after every `pump_stride`-th output:
    // the place where a window handles its commands (they may change the
    // network's weights and parameters, never the network itself or the
    // patterns). Called often: keep it cheap.
    static constexpr int pump_stride = 8;
    virtual void pump() {}

    // The patterns are read and logged; the epochs begin. A window shows the
    // parameters now in the network here.
    virtual void starting(feedforward& /*net*/) {}
    // Before the first epoch (epoch 0, the start error) and after every
    // epoch: the progress to show.
    virtual void progress(std::int32_t /*epoch*/, double /*error*/) {}
    // After every epoch; false asks the run to stop after it, as Stop does.
    virtual bool epoch_done(const epochfigures& /*figures*/) { return true; }
    // A stop request was taken: the run ends after this epoch.
    virtual void stopping() {}
    // After each group of log writes: false when the log failed, which ends
    // the run (the watch has told the user).
    virtual bool log_written() { return true; }
    // The epochs are over (why, in end); the answers follow.
    virtual void trained(const trainingend& /*end*/) {}
    // The answers to every pattern, as the run logged them.
    virtual void answered(const resultstable& /*results*/) {}
};
