#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "backprop/feedforward.hpp"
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
// neurons, or 9 (relu) and 10 (leaky relu), which only layered networks use,
// and 11 (softmax) for the output layer alone.
//
// A construction that fails (a count or transfer number out of range: code
// 4; memory running out: code 12, in neterror) leaves a network with no
// layers; usable() tells, and every other operation then does nothing.
class layerednet : public object, public feedforward {
public:
    static constexpr int min_layers = 3;
    static constexpr int max_layers = 10;
    static constexpr int max_layer_size = 999;

    // sizes: input, hidden layers, output (3 .. 10 counts of 1 .. 999).
    // transfers: one transfer number per layer after the input (hidden layers,
    // then output). Every weight 0.01, every last change 0.0, every neuron
    // value 0.0.
    layerednet(std::span<const std::int16_t> sizes, std::span<const std::uint8_t> transfers,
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
    int neuron_count() const override;

    // The feedforward view: the layers and blocks above.
    int layer_count() const override { return layers(); }
    std::int16_t layer_size(int layer) const override { return size(layer); }
    std::uint8_t layer_signal(int layer) const override { return signal(layer); }
    double weight_at(int gap, int from, int to) const override
    {
        return gaps_[index(gap)].weights[index(from) * index(size(gap + 1)) + index(to)];
    }
    double change_at(int gap, int from, int to) const override
    {
        return gaps_[index(gap)].lastchange[index(from) * index(size(gap + 1)) + index(to)];
    }
    void set_weight_at(int gap, int from, int to, double weight) override
    {
        gaps_[index(gap)].weights[index(from) * index(size(gap + 1)) + index(to)] = weight;
    }
    double square_weight(int i, int j) const override;
    double output_of(int layer, int k) const override { return outputs(layer)[index(k)]; }
    double activation_of(int layer, int k) const override { return activations(layer)[index(k)]; }
    void save_learnt(std::vector<double>& weights, std::vector<double>& changes) const override;
    void restore_learnt(const std::vector<double>& weights,
                        const std::vector<double>& changes) override;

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
    void shake(double x) override;

    // Every weight := r * (2 * 0.5 / 1000) - 0.5, drawn as shake draws.
    void resetweights() override;

    // Presents one pattern (ninput elements; code 8 and the inputs unchanged
    // when the length differs) and passes it through the layers in order:
    // each neuron of layer l + 1 fired with 0.0 + the sum over the neurons i
    // of layer l, in order, of output(i) * w(i, j), then + 1.0 * its bias.
    // A softmax output layer: its outputs from all its net inputs at once.
    void run(const dynavec& input) override;

    // One training step after run on the same pattern. errorvector element k
    // (1-based) is desired - output of output neuron k (a missing one is read
    // through get: vecerror 2, value 0.0). The output deltas, then each
    // hidden layer's from the last to the first, from the weights before this
    // step; then every weight moves by learnrate * delta(j) * output(i) +
    // momentum * lastchange(i, j), which becomes its last change.
    void learn(const dynavec& errorvector) override;

    // learn(errorvector), then run(nextinput): the same bits, in one pass
    // where the two calls make two: each weight from the input layer is
    // stepped and then, in the same visit, used for the next pattern's sums.
    void learn_then_run(const dynavec& errorvector, const dynavec& nextinput) override;

    // Payload (little-endian, after the type number 11403):
    //   int16 K (3 .. 10)
    //   K x int16: the layer sizes, input first (1 .. 999 each)
    //   K - 1 x u8: the transfer numbers of layers 1 .. K - 1 (0 .. 11, 11 for the output layer only)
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


private:
    struct layer {
        std::int16_t size = 0;
        std::uint8_t signal = 0;
        transfer_function transfer = nullptr;   // layered_signalfunction(false, signal)
        transfer_function derivative = nullptr; // its partner, taken at the output
        std::vector<double> activation, output, delta;
        std::vector<double> scaled; // learnrate * delta, what the weight steps take
    };
    struct gap {
        std::vector<double> weights, lastchange;
    };

    static std::size_t index(int k) { return static_cast<std::size_t>(k); }

    // Draws N * N values as backpropnet's shake does and hands each one of
    // an existing weight to f(weight, r).
    template <class F> void draw_square(F f);

    // The passes, in backprop/layeredpass.cpp (a file of the training loops,
    // which calls the functions it builds twice from below their definitions).

    // Fires layer l + 1 from layer l's outputs through gap l, its
    // destinations split between threads when the layer is large.
    void fire_layer(int l);
    // Sums and fires destinations d0 .. d1 - 1 of layer l + 1 (s: their sums).
    void sum_and_fire(int l, int d0, int d1, double* s);
    // Layer y's net inputs s[0 ..) of destinations d0 .. d1 - 1 into its
    // activations and outputs (softmax's outputs are set afterwards, whole).
    static inline void fire_sums(layer& y, int d0, int d1, const double* s);
    static void softmax(layer& y);
    // The output layer's deltas from the error vector.
    void set_output_deltas(const dynavec& errorvector);
    // Layer l's deltas (1 <= l <= K - 2) from the weights of gap l before
    // their step, and the step of gap l's rows; the offset row last.
    void step_hidden_gap(int l);
    void hidden_rows_step(int l, int r0, int r1);
    // The step of gap 0, row by row.
    void step_input_gap();
    void input_rows_step(int r0, int r1);
    // The step of gap 0 fused with the next pattern's sums into layer 1
    // (next: the next pattern's inputs), for destinations d0 .. d1 - 1.
    void step_and_fire_first(const double* next, int d0, int d1, double* s);
    // Layer 0 takes the pattern x (ninput values).
    void fire_inputs(const double* x);

    // The sums, for a part of a layer, start on a cache line of their own.
    double* sums();

    std::vector<layer> layers_;
    std::vector<gap> gaps_;
    // run's sums of one layer, each added in its own order: as wide as the
    // widest layer, and room to start on a cache line (see sums()).
    std::vector<double> sums_;
};
