#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/transfer.hpp"
#include "stream/object.hpp"
#include "stream/objstream.hpp"
#include "vectors/dynavec.hpp"

// A backpropagation network of K layers, 3 <= K <= 10: the input layer (layer
// 0), 1 to 8 hidden layers, the output layer (layer K - 1), each of 1 to 999
// neurons, and one offset neuron whose output 1.0 feeds every layer but the
// input (its weights are the biases).
//
// Only the weights between adjacent layers are kept, gap g (0 .. K - 2) from
// layer g to layer g + 1, each as a row-major (size(g) + 1) x size(g + 1)
// block: row i (0-based) is sending neuron i of layer g, the last row is the
// offset neuron; column j is receiving neuron j of layer g + 1. The last
// changes are kept in the same shape. The largest network (999 inputs, 8
// hidden layers of 999, 999 outputs) then holds 9 blocks of 1000 x 999 for
// each, about 144 MB.
//
// Its numbers follow backpropnet's rules exactly: with one hidden layer a
// layerednet built, shaken, run and taught like a backpropnet of the same
// counts and transfer numbers gives the same bits in every output, weight
// and last change. Its neurons are those of a backpropnet numbered input,
// hidden layers in order, output, offset (1 .. N), which is how shake and
// resetweights draw. Each neuron's gain is 1.0; the input layer passes its
// pattern on unchanged (transfer number 0).
//
// The transfer number of each layer but the input is one of
// layered_transfer_table (core/transfer.hpp): 0 .. 8 as a backpropnet's
// neurons, or 9 (relu) and 10 (leaky relu), which only layered networks use.
//
// A construction that fails (a count or transfer number out of range: code
// 4; memory running out: code 12, in neterror) leaves a network with no
// layers; usable() tells, and every other operation then does nothing.
class layerednet : public object {
public:
    static constexpr int min_layers = 3;
    static constexpr int max_layers = 10;
    static constexpr int max_layer_size = 999;

    // sizes: input, hidden layers, output (3 .. 10 counts of 1 .. 999).
    // signals: one transfer number per layer after the input (hidden layers,
    // then output). Every weight 0.01, every last change 0.0, every neuron
    // value 0.0.
    layerednet(std::span<const std::int16_t> sizes, std::span<const std::uint8_t> signals,
               double rate, double mom);

    bool usable() const { return !layers_.empty(); }

    // Number of layers K, input and output included (0 for an unusable network).
    int layers() const { return static_cast<int>(layers_.size()); }
    std::int16_t size(int layer) const { return layers_[static_cast<std::size_t>(layer)].size; }
    // The transfer number of layer 1 .. K - 1; the input layer's is 0.
    std::uint8_t signal(int layer) const { return layers_[static_cast<std::size_t>(layer)].signal; }
    std::int16_t ninput() const { return size(0); }
    std::int16_t noutput() const { return size(layers() - 1); }
    // Neurons as backpropnet numbers them: every layer and the offset neuron.
    int neuron_count() const;

    // Layer `layer`'s published outputs, activations (net inputs of the last
    // run; the input layer's are the pattern) and deltas, one per neuron,
    // 0-based. The input layer's deltas stay 0.0.
    std::span<const double> outputs(int layer) const { return layers_[index(layer)].output; }
    std::span<const double> activations(int layer) const
    {
        return layers_[index(layer)].activation;
    }
    std::span<const double> deltas(int layer) const { return layers_[index(layer)].delta; }

    // Gap g's blocks (layer g to layer g + 1), laid out as above.
    std::span<double> weights(int gap) { return gaps_[index(gap)].weights; }
    std::span<const double> weights(int gap) const { return gaps_[index(gap)].weights; }
    std::span<double> lastchange(int gap) { return gaps_[index(gap)].lastchange; }
    std::span<const double> lastchange(int gap) const { return gaps_[index(gap)].lastchange; }

    // Every weight a backpropnet of this numbering has, row by row over the
    // N x N square (N = neuron_count()), += r * (2x / 1000) - x with a fresh
    // r of 0 .. 999 per element: N * N draws, those of weights that do not
    // exist here drawn and dropped, as backpropnet's maskweights drops them.
    // The last changes are untouched.
    void shake(double x);

    // Every weight := r * (2 * 0.5 / 1000) - 0.5, drawn as shake draws.
    void resetweights();

    // Presents one pattern (ninput elements; code 8 and the inputs unchanged
    // when the length differs) and passes it through the layers in order:
    // each neuron of layer l + 1 fired with 0.0 + the sum over the neurons i
    // of layer l, in order, of output(i) * w(i, j), then + 1.0 * its bias.
    void run(const dynavec& input);

    // One training step after run on the same pattern. errorvector element k
    // (1-based) is desired - output of output neuron k (a missing one is read
    // through get: vecerror 2, value 0.0). The output deltas, then each
    // hidden layer's from the last to the first, from the weights before this
    // step; then every weight moves by learnrate * delta(j) * output(i) +
    // momentum * lastchange(i, j), which becomes its last change.
    void learn(const dynavec& errorvector);

    // Payload (little-endian, after the type number 11403):
    //   int16 K (3 .. 10)
    //   K x int16: the layer sizes, input first (1 .. 999 each)
    //   K - 1 x u8: the transfer numbers of layers 1 .. K - 1 (0 .. 10)
    //   f64 learnrate, f64 momentum
    //   for each gap g = 0 .. K - 2: its weights, (size(g) + 1) * size(g + 1)
    //     f64 row by row (the offset row last), then its last changes alike.
    // The neurons' values are not stored: run sets them all again.
    //
    // Reading marks the stream damaged (and gives no network) for a count or
    // a transfer number out of range; a stream too short for the blocks its
    // counts give fails as ended early before anything is allocated. A
    // network that cannot be allocated marks the stream out of memory.
    static std::unique_ptr<layerednet> load(objstream& s);
    void store(objstream& s) const;

    double learnrate = 0.0; // factor of the gradient step
    double momentum = 0.0;  // factor of the previous change

private:
    struct layer {
        std::int16_t size = 0;
        std::uint8_t signal = 0;
        transfer_function transfer = nullptr;   // layered_signalfunction(false, signal)
        transfer_function derivative = nullptr; // its partner, taken at the output
        std::vector<double> activation, output, delta;
    };
    struct gap {
        std::vector<double> weights, lastchange;
    };

    static std::size_t index(int k) { return static_cast<std::size_t>(k); }

    // Draws N * N values as backpropnet's shake does and hands each one of
    // an existing weight to f(weight, r).
    template <class F> void draw_square(F f);

    // Fires layer l + 1 from layer l's outputs through gap l.
    void fire_layer(int l);

    std::vector<layer> layers_;
    std::vector<gap> gaps_;
    // run's sums of one layer, each added in its own order: as wide as the
    // widest layer.
    std::vector<double> sums_;
};
