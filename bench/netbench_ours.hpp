#pragma once

// Our side of netbench: the toolkit's backpropagation network, made,
// trained and measured as the programs do it.

#include <memory>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "training/patternset.hpp"
#include "vectors/dynavec.hpp"

#include "netbench_common.hpp"

namespace netbench {

// Our network for the shape with every allowed weight uniform in
// +-1/sqrt(fan-in + 1) from a fixed seed (so no layer starts saturated).
std::unique_ptr<backpropnet> makeours(const shape& s);
// Our layered network for the shape: logistic hidden layers, identity
// output, every weight uniform in +-1/sqrt(fan-in + 1) from the same seed.
std::unique_ptr<layerednet> makeours(const layeredshape& s);

// The patterns as the training run takes them.
patternset patternsetof(const std::vector<pattern>& patterns);

// Trains ours for `count` patterns (whole epochs of the set) through the
// toolkit's training run, as the programs do it (each pattern's learn and the
// next one's run in one learn_then_run); returns the seconds taken.
double trainours(feedforward& net, patternset& set, long count, dynavec& errors);

// Either kind of network (its first pattern's outputs and its error).
errorreport errorsofours(feedforward& net, const std::vector<pattern>& patterns,
                         const patternset& set);

// A 999-999-999 network with the benchmark's weights after one epoch of its
// patterns, so that lastchange is not all zeros.
std::unique_ptr<backpropnet> trainedbiggest();

} // namespace netbench
