#pragma once

#include <cstdint>
#include <vector>

#include "vectors/dynavec.hpp"

// What a training run, its logs and a window's panes need of a network that
// learns by online backpropagation with momentum, whatever its depth: the
// three-layer backpropnet and the layerednet of any number of hidden layers.
//
// Both see the network as layers, input first and output last, with the
// offset neuron (output 1.0) feeding every layer but the input; and as the N
// neurons backpropnet numbers 1 .. N: the layers' neurons in order, the
// offset neuron last, which is how the log's "Final Weights" square is laid.
class feedforward {
public:
    virtual ~feedforward() = default;

    // Layers, input and output included (3 for a backpropnet); their neuron
    // counts and transfer numbers (the input layer's is 0).
    virtual int layer_count() const = 0;
    virtual std::int16_t layer_size(int layer) const = 0;
    virtual std::uint8_t layer_signal(int layer) const = 0;
    std::int16_t input_count() const { return layer_size(0); }
    std::int16_t output_count() const { return layer_size(layer_count() - 1); }
    // 1 + the sum of the layer sizes.
    virtual int neuron_count() const = 0;

    // The weight from neuron `from` (0-based) of layer `gap` to neuron `to`
    // of layer gap + 1; from = layer_size(gap) is the offset neuron (the
    // bias). The last change of that weight alike.
    virtual double weight_at(int gap, int from, int to) const = 0;
    virtual double change_at(int gap, int from, int to) const = 0;
    virtual void set_weight_at(int gap, int from, int to, double weight) = 0;
    // The weight between neurons i and j of the numbering above (1-based),
    // 0.0 where no connection is.
    virtual double square_weight(int i, int j) const = 0;

    // A neuron's (0-based, in its layer) output and net input of the last run.
    virtual double output_of(int layer, int k) const = 0;
    virtual double activation_of(int layer, int k) const = 0;
    double output_value(int k) const { return output_of(layer_count() - 1, k); }

    // Presents one pattern and passes it through the layers (code 8 and the
    // inputs unchanged when its length differs).
    virtual void run(const dynavec& input) = 0;
    // One training step after run on the same pattern; errorvector element k
    // (1-based) is desired - output of output neuron k.
    virtual void learn(const dynavec& errorvector) = 0;
    // learn(errorvector), then run(nextinput), to the bit.
    virtual void learn_then_run(const dynavec& errorvector, const dynavec& nextinput) = 0;

    // Every weight += r * (2x / 1000) - x, and every weight := r * (2 * 0.5 /
    // 1000) - 0.5, as backpropnet draws them over its N x N square.
    virtual void shake(double x) = 0;
    virtual void resetweights() = 0;

    // Everything learning changes, the weights and then their last changes,
    // copied out in an order of the network's own, and put back.
    virtual void save_learnt(std::vector<double>& weights, std::vector<double>& changes) const = 0;
    virtual void restore_learnt(const std::vector<double>& weights,
                                const std::vector<double>& changes) = 0;

    double learnrate = 0.0; // factor of the gradient step
    double momentum = 0.0;  // factor of the previous change
};
