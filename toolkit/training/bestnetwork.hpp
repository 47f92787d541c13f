#pragma once

#include <cstdint>
#include <vector>

class feedforward;

// Stopping at the best network: the weights and last changes of the epoch
// with the lowest check error so far, and whether the check error has gone
// `patience` epochs without improving on it.
class bestnetwork {
public:
    explicit bestnetwork(std::int32_t patience) : patience_(patience) {}

    // A check error counts as lower only when it is lower by this share of
    // the best: a network stuck on a plateau lowers it in the last digits
    // for ever, and would never stop.
    static constexpr double least_improvement = 1e-4;

    // This epoch's check error; when it is lower than the best so far (by the
    // least improvement, so that the earliest of nearly equal epochs is kept)
    // the network is copied and true returned.
    bool consider(std::int32_t epoch, double checkerror, const feedforward& net);
    // The check error has not improved for `patience` epochs.
    bool patience_spent(std::int32_t epoch) const
    {
        return kept() && epoch - epoch_ >= patience_;
    }
    bool kept() const { return epoch_ > 0; }
    // Puts the kept weights and last changes back into net.
    void restore(feedforward& net) const;

    std::int32_t epoch() const { return epoch_; }
    double error() const { return error_; }

private:
    std::int32_t patience_;
    std::int32_t epoch_ = 0; // 0: nothing kept yet
    double error_ = 0.0;
    std::vector<double> weights_; // row after row
    std::vector<double> changes_;
};
