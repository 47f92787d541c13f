#pragma once

#include <cstdint>

#include <pybind11/pybind11.h>

#include "pynetwork.hpp"

// One training run from Python: the toolkit's train_epochs on the patterns
// given as arrays, with nettrain's rules (online backpropagation with
// momentum; stop below max_error, after `epochs` epochs, at the best check
// network after `stop_at_best` epochs without a better one, or when the
// callback returns False), the GIL released while the epochs run.
struct trainoptions {
    std::int32_t epochs = 20000;
    double max_error = 0.1;
    std::int32_t stop_at_best = 0; // 0: never
    bool shuffle = false;
};

// The run's figures as a dict: "epochs", "summed" and "mse" (one per epoch),
// "check_summed", "check_mse", "check_right" (one per epoch, with a check
// set), "stop" (why it ended), "best_epoch" (0 when no network was put
// back), "final_check" (the kept network's check figures). Ctrl+C raises
// KeyboardInterrupt after the epoch it came in; an exception in the callback
// ends the run the same way and is raised.
pybind11::dict train_network(pynetwork& n, const pybind11::handle& X, const pybind11::handle& Y,
                             const pybind11::handle& Xcheck, const pybind11::handle& Ycheck,
                             const trainoptions& options, const pybind11::object& callback);
