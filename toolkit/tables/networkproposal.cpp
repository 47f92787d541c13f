/*
 * Sizes a first network from an import's encoding: inputs and outputs as the encoding counts them,
 * hidden units halfway between, and each layer's transfer set to tanh when any number column of
 * that role is scaled symmetrically, else sigmoid.
 */
#include "tables/networkproposal.hpp"

#include <algorithm>

#include "core/transfer.hpp"

namespace {

bool any_scaled(const tableencoding& e, encodedcolumn::role use, columnscaling::kind rule)
{
    return std::any_of(e.columns.begin(), e.columns.end(), [&](const encodedcolumn& c) {
        return c.use == use && c.words.empty() && c.scaling.rule == rule;
    });
}

} // namespace

networkproposal propose_network(const tableencoding& encoding)
{
    networkproposal p;
    p.inputs = encoding.inputs();
    p.outputs = encoding.outputs();
    // Integer division with a floor of 2: 3 inputs and 2 outputs give 2, and 1 and 1 give 0,
    // raised to 2.
    p.hidden = std::max(2, (p.inputs + p.outputs) / 2);
    constexpr auto symmetric = columnscaling::kind::symmetric;
    p.hidden_signal = any_scaled(encoding, encodedcolumn::role::feature, symmetric) ? tanh_signal
                                                                                      : sigmoid_signal;
    // Word targets are one-of-N 0s and 1s whatever the scaling.
    p.output_signal = any_scaled(encoding, encodedcolumn::role::target, symmetric) ? tanh_signal
                                                                                     : sigmoid_signal;
    return p;
}
