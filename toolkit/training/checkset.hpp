#pragma once

#include <cstdint>
#include <optional>

#include "training/patternset.hpp"

class feedforward;

// How the network does on patterns it does not learn from.
struct checkfigures {
    double summed = 0.0; // sum of |desired - output| over every output of every pattern
    double mse = 0.0;    // mean of (desired - output)^2 over the same
    std::optional<double> right; // share classified right (0..1), for one-of-N outputs
};

// The check patterns of a training run, read once before its first epoch and
// run through the network without learning after every epoch.
class checkset {
public:
    explicit checkset(patternset patterns);

    std::int16_t count() const { return patterns_.count(); }
    // Every desired row a single 1 among 0s, two outputs or more: the share
    // right is counted.
    bool classes() const { return classes_; }

    // Runs every pattern through net (which must have the sizes read for)
    // and sums the errors, pattern after pattern and output after output.
    // The network's weights and last changes are untouched.
    checkfigures evaluate(feedforward& net) const;

private:
    patternset patterns_;
    bool classes_ = false;
};
