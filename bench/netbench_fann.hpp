#pragma once

// FANN's side of netbench: the same network in FANN (double precision),
// trained with fann_train in incremental mode.

#include <memory>
#include <vector>

#include <doublefann.h>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"

#include "netbench_common.hpp"

namespace netbench {

struct fann_deleter {
    void operator()(fann* ann) const { fann_destroy(ann); }
};
using fann_ptr = std::unique_ptr<fann, fann_deleter>;

// FANN's network for the shape, set up to train like ours, with our
// network's weights; null when it cannot be made so.
fann_ptr makefann(const shape& s, const backpropnet& ours);
// FANN's standard network of the same layers as our layered one, likewise.
fann_ptr makefann(const layeredshape& s, const layerednet& ours);

// Trains FANN's network for `count` patterns, cycling through the set;
// returns the seconds taken.
double trainfann(fann* ann, std::vector<pattern>& patterns, long count);

errorreport errorsoffann(fann* ann, std::vector<pattern>& patterns);

} // namespace netbench
