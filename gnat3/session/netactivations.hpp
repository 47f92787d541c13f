#pragma once

#include <cstdint>
#include <vector>

#include "core/transfer.hpp"

class backpropnet;

// A copy of a network's weights, transfer functions and gains, with a
// forward pass of its own. The panes draw from it: the network itself may be
// in the middle of a training run, between a pattern's run and its learning
// step, and running it would overwrite the outputs that step reads.
//
// The pass is the toolkit's: each input neuron fired with its value, then
// each hidden and each output neuron with the sum of the senders' outputs
// times their weights, in sender order, the offset neuron's term last; a
// neuron's output is its transfer function of gain times that sum.
class netactivations {
public:
    struct layers {
        std::vector<double> inputs; // the input neurons' outputs
        std::vector<double> hidden;
        std::vector<double> outputs;
    };

    netactivations() = default;
    // Copies what the pass needs; an empty copy for a network without its
    // parts.
    explicit netactivations(const backpropnet& net);
    // The same into this copy, whose storage a pane keeps from one drawing
    // to the next: a wide network's weights are megabytes.
    void assign(const backpropnet& net);

    bool empty() const { return nhidden_ == 0; }
    int ninput() const { return ninput_; }
    int nhidden() const { return nhidden_; }
    int noutput() const { return noutput_; }

    // The weight from sender to receiver, 0-based within their layers; a
    // sender equal to the layer's count is the offset neuron (the bias). A
    // sender's weights lie one after the other.
    const double& input_weight(int sender, int hidden) const
    {
        return inweights_[static_cast<std::size_t>(sender * nhidden_ + hidden)];
    }
    const double& hidden_weight(int sender, int output) const
    {
        return outweights_[static_cast<std::size_t>(sender * noutput_ + output)];
    }

    // Every layer's outputs for one pattern (ninput() values; missing ones
    // are 0, extra ones ignored).
    layers run(const std::vector<double>& input) const;
    // The output layer only, into out (resized), without allocating when it
    // already has the size: the decision map runs thousands of these.
    void outputs(const double* input, std::vector<double>& hidden, std::vector<double>& out) const;

private:
    struct unit {
        transfer_function transfer = nullptr;
        double gain = 1.0;
        double fire(double x) const { return transfer ? transfer(gain * x) : 0.0; }
    };

    void hidden_layer(const double* inputs, double* hidden) const;
    void output_layer(const double* hidden, double* out) const;

    int ninput_ = 0, nhidden_ = 0, noutput_ = 0;
    double offset_ = 1.0;            // the offset neuron's output
    std::vector<unit> units_;        // inputs, hidden, outputs
    std::vector<double> inweights_;  // (ninput + 1) x nhidden, bias row last
    std::vector<double> outweights_; // (nhidden + 1) x noutput, bias row last
};
