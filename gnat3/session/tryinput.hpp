#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backprop/feedforward.hpp"
#include "networkfiles/tableencoding.hpp"

// Try an input: one row typed or pasted by the user, given to the network,
// and its answer. With the table's encoding the row is raw (the feature
// columns, or a whole row of the table with its targets), encoded with the
// encoding's words and scalings, and the answers are in the table's terms;
// without one it is the network's input numbers as they are. The network
// itself is not touched: a copy runs, so that its neurons' values (which a
// saved file holds) stay as Train or Run left them.
struct tryanswer {
    std::string error;                // empty when answered; else one sentence for the user
    std::vector<double> inputs;       // as the network took them (scaled)
    std::vector<double> outputs;      // the network's own
    std::vector<std::string> names;   // one per answer: the target column, or "output 3"
    std::vector<std::string> answers; // in the table's terms, or the outputs as numbers
    std::string chosen;               // the class chosen: by name with the table's words
};

tryanswer try_input(const feedforward& net, const tableencoding* encoding, std::string_view text);
