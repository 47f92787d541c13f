#pragma once

#include <cstdint>

#include "networkfiles/tableencoding.hpp"

// The network an import proposes for its patterns: a first guess that
// trains, which the user may change. One-of-N classes and targets scaled to
// 0..1 want outputs that reach 0 and 1 and no further (sigmoid); a linear
// output at the default learning rate overshoots them and never settles.
// Tables scaled to -1..1 get tanh, which spans that range.
struct networkproposal {
    int inputs = 0;
    int hidden = 0; // between the inputs and the outputs, at least 2
    int outputs = 0;
    std::uint8_t hidden_signal = 0; // transfer numbers (core/transfer.hpp)
    std::uint8_t output_signal = 0;
};

networkproposal propose_network(const tableencoding& encoding);
