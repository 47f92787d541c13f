#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/transfer.hpp"

class backpropnet;
class feedforward;

// A copy of a network's weights, transfer functions and gains, with a
// forward pass of its own. The panes draw from it: the network itself may be
// in the middle of a training run, between a pattern's run and its learning
// step, and running it would overwrite the outputs that step reads.
//
// The pass is the toolkit's, for any depth: each input neuron fired with its
// value, then layer by layer each neuron with the sum of the previous
// layer's outputs times their weights, in sender order from 0.0, the offset
// neuron's term last; a neuron's output is its transfer function of gain
// times that sum. A softmax output layer (transfer number 11) takes its
// outputs from all its sums at once, as layerednet does. A backpropnet's
// neurons keep their own transfer functions and gains; a layered network's
// are its layers' with gain 1.
class netactivations {
public:
    // The outputs of one pattern's pass.
    struct layers {
        std::vector<double> inputs;  // the input neurons' outputs
        std::vector<double> hidden;  // every hidden layer's, the first layer's first
        std::vector<double> outputs;
    };

    netactivations() = default;
    // Copies what the pass needs; an empty copy for a network without its
    // parts.
    explicit netactivations(const feedforward& net);
    // The same into this copy, whose storage a pane keeps from one drawing
    // to the next: a wide network's weights are megabytes.
    void assign(const feedforward& net);

    bool empty() const { return sizes_.empty(); }
    // Layers, input and output included, and their neuron counts.
    int layer_count() const { return static_cast<int>(sizes_.size()); }
    int layer_size(int layer) const { return sizes_[static_cast<std::size_t>(layer)]; }
    // Every layer's count, the inputs first: the shape that the panes lay
    // out once and fill at every drawing.
    const std::vector<int>& sizes() const { return sizes_; }
    int ninput() const { return empty() ? 0 : sizes_.front(); }
    int noutput() const { return empty() ? 0 : sizes_.back(); }

    // The weight from sender (of layer gap) to receiver (of layer gap + 1),
    // 0-based within their layers; a sender equal to the layer's count is
    // the offset neuron (the bias). A sender's weights lie one after the
    // other.
    const double& weight(int gap, int sender, int receiver) const
    {
        return weights_[static_cast<std::size_t>(gap)][static_cast<std::size_t>(
            sender * layer_size(gap + 1) + receiver)];
    }
    // Gap 0: from the inputs to the first hidden layer.
    const double& input_weight(int sender, int hidden) const { return weight(0, sender, hidden); }

    // Every layer's outputs for one pattern, the inputs first (ninput()
    // values; missing ones are 0, extra ones ignored).
    std::vector<std::vector<double>> run_layers(const std::vector<double>& input) const;
    // The same as inputs, hidden layers and outputs.
    layers run(const std::vector<double>& input) const;
    // The output layer only, into out (resized), with every layer before it
    // in scratch, without allocating when both already have their sizes: the
    // decision map runs thousands of these.
    void outputs(const double* input, std::vector<double>& scratch, std::vector<double>& out) const;

private:
    struct unit {
        transfer_function transfer = nullptr;
        double gain = 1.0;
        double fire(double x) const { return transfer ? transfer(gain * x) : 0.0; }
    };

    void assign_backprop(const backpropnet& net);
    void assign_layered(const feedforward& net);
    // Layer `layer`'s first neuron among units_.
    std::size_t first_unit(int layer) const;
    // Fires layer gap + 1 into to from layer gap's outputs in from.
    void fire(int gap, const double* from, double* to) const;
    // The input layer's outputs from a pattern of ninput() values.
    void fire_inputs(const double* input, double* to) const;

    std::vector<int> sizes_;
    std::vector<bool> softmax_;                // per layer
    double offset_ = 1.0;                      // the offset neuron's output
    std::vector<unit> units_;                  // every layer's neurons in order
    std::vector<std::vector<double>> weights_; // per gap, (senders + 1) x receivers, bias row last
};
