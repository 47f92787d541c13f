#pragma once

#include <cstdint>
#include <optional>

#include "session/records.hpp"

class feedforward;
class dialogform;

// The figures of the main window's template: the layer counts, the training
// parameters as last applied, and the progress of a run (epoch count and
// error while training, the pattern number and summed error of a Run).
class windowfigures {
public:
    explicit windowfigures(const dialogform& form) : form_(form) {}

    // The sizes of net's layers; 0 without a network. Several hidden layers
    // show as one list ("64-32-16"), or as "5 layers" where that is too long.
    void show_layer_counts(const feedforward* net) const;
    void show_parameters(const trainparams& p) const;
    void show_progress(std::int32_t epoch, double error) const;
    void show_pattern(std::int32_t pattern) const;
    // The summed error of a Run; without one the field is emptied.
    void show_run_error(std::optional<double> error) const;
    // Nothing of another network's run stays on show.
    void clear_progress() const;

private:
    const dialogform& form_;
};
