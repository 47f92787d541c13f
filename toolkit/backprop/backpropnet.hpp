#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "backprop/feedforward.hpp"
#include "core/neuralnet.hpp"
#include "core/neuronfield.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

// The three-layer backpropagation network: input, one hidden layer, output,
// and one offset neuron whose output 1.0 feeds every hidden and output neuron
// (its weights are the biases). With N = ninput + nhidden + noutput + 1:
//
//   neurons 1 .. ninput                   input    infield     (fieldlist position 0)
//   neurons firsthidden .. firstoutput-1  hidden   hiddenfield (1)
//   neurons firstoutput .. N-1            output   outfield    (2)
//   neuron  N                             offset   offsetfield (3)
//
// Only four groups of weights may be non-zero: input -> hidden, hidden ->
// output, offset -> hidden and offset -> output; maskweights clears the rest.
//
// run and learn are written for this standard shape (has_standard_shape) and
// rely on it: they index neurons and matrix rows by number, unchecked. The
// constructor builds it; a network reader must refuse a stored network
// without it. On a network without its fields or matrices (a failed
// construction) run, propagate and learn do nothing.
class backpropnet : public neuralnet, public feedforward {
public:
    // Builds the network: N neurons, the four fields in the order above,
    // signals 5 (hidden, output) and 7 (offset), the connection pattern with
    // every allowed weight 0.01, the offset neuron's newoutput 1.0, lastchange
    // N x N of 0.0. Counts below 1 or an N beyond the collection cap give
    // code 4 and an empty network; memory running out gives code 12 (the
    // neurons or a matrix) or 13 (a field). After any failure the network must
    // not be used: check neterror.
    backpropnet(std::int16_t ninput, std::int16_t nhidden, std::int16_t noutput, double rate,
                double mom);

    // For a network reader: no neurons (the neuron collection has the given
    // limit and delta), no weights, fieldlist, fields or lastchange, counts 0.
    // The reader appends the neurons, sets the parts and the counts, and
    // checks has_standard_shape before anyone uses the network.
    backpropnet(unfilled_network, std::int16_t limit, std::int16_t delta);

    // The network's parts first (weights, fields, fieldlist, neurons), then
    // lastchange.
    ~backpropnet() override;

    // Clears every weight outside the connection pattern; allowed weights keep
    // their values.
    void maskweights();

    // Every weight, row by row, += r * (2x / 1000) - x with a fresh r of
    // 0 .. 999 per element (N * N draws, masked ones included), then
    // maskweights. lastchange is untouched.
    void shake(double x) override;

    // randomize(0.5), then maskweights: allowed weights on the grid
    // -0.5 .. 0.499, the others 0.0. lastchange is untouched.
    void resetweights() override;

    // The layered pass: the hidden layer from the published outputs of the
    // inputs and the offset neuron, then the output layer from the published
    // outputs of the hidden layer and the offset neuron. Only newoutput and
    // activation change.
    void propagate() override;

    // Presents one pattern (ninput elements): fires the input neurons with it
    // (code 8 and the inputs unchanged when the length differs), then passes
    // the signal through to the output layer, which leaves every neuron's
    // output equal to its newoutput. The same final state as setfielddata
    // followed by three update calls, computed in one pass.
    void run(const dynavec& input) override;

    // One training step after run on the same pattern. errorvector element k
    // (1-based) is desired - output of output neuron k. Sets the output and
    // hidden deltas (from the weights before this step), then changes every
    // allowed weight by learnrate * delta(j) * output(i) + momentum *
    // lastchange(i, j) and stores that change in lastchange. A missing
    // element is read through get (vecerror 2, value 0.0).
    void learn(const dynavec& errorvector) override;

    // learn(errorvector), then run(nextinput): the same state, to the bit,
    // that the two calls leave, with nothing left pending between calls. On a
    // hidden layer as wide as a vector it is one pass where the two calls
    // make two: each input -> hidden weight is stepped and then, in the same
    // visit, used for the next pattern's hidden sums. A training loop that
    // presents its patterns one after another calls run on the first and
    // then this with each pattern's errors and the next pattern's inputs.
    // (A class that overrides run gets the two calls.)
    void learn_then_run(const dynavec& errorvector, const dynavec& nextinput) override;

    // True when the network is exactly what the constructor builds: counts of
    // at least 1, N neurons, four fields in the order input, hidden, output,
    // offset holding exactly their neuron ranges, infield, hiddenfield,
    // outfield and offsetfield pointing at them, weights and lastchange N x N,
    // and every neuron's signal 0 .. 8 with the functions of that signal.
    bool has_standard_shape() const;

    // Payload: the network payload, then f64 learnrate, f64 momentum, the
    // lastchange record (type 11502), the positions of offsetfield and
    // hiddenfield in fieldlist (0-based, -1 for none), int16 ninput, nhidden,
    // noutput.
    //
    // Reading marks the stream damaged where the network part is (see
    // neuralnet::load), for a lastchange that is not an N x N matrix, and for a
    // field position past fieldlist; it stops there. It does not check the
    // shape: whoever uses a network read from a stream checks
    // has_standard_shape first.
    static std::unique_ptr<backpropnet> load(objstream& s);
    void store(objstream& s) const;

    std::int16_t firsthidden() const { return static_cast<std::int16_t>(ninput + 1); }
    std::int16_t firstoutput() const { return static_cast<std::int16_t>(ninput + nhidden + 1); }

    // The network as layers (input, hidden, output) for whatever trains or
    // shows any feedforward network. On a network without its parts the
    // layer sizes are the counts and every weight and value reads 0.0.
    int layer_count() const override { return 3; }
    std::int16_t layer_size(int layer) const override;
    std::uint8_t layer_signal(int layer) const override;
    int neuron_count() const override { return count(); }
    double weight_at(int gap, int from, int to) const override;
    double change_at(int gap, int from, int to) const override;
    void set_weight_at(int gap, int from, int to, double weight) override;
    double square_weight(int i, int j) const override;
    double output_of(int layer, int k) const override;
    double activation_of(int layer, int k) const override;
    void save_learnt(std::vector<double>& weights, std::vector<double>& changes) const override;
    void restore_learnt(const std::vector<double>& weights,
                        const std::vector<double>& changes) override;

    // The change last applied to each weight, indexed like weights (row =
    // sending neuron, 1-based); masked entries stay 0.0.
    std::unique_ptr<dynamat> lastchange;
    neuronfield* offsetfield = nullptr; // the offset neuron alone; a field of fieldlist
    neuronfield* hiddenfield = nullptr; // the hidden layer; a field of fieldlist
    std::int16_t ninput = 0;
    std::int16_t nhidden = 0;
    std::int16_t noutput = 0;

private:
    // The members declared inline below are compiled into the training loops
    // that call them: defined in backprop/layersteps.hpp, or in runpass.cpp
    // where that file alone calls them.

    // The fields and matrices that run, propagate and learn index into.
    inline bool has_parts() const;

    // Size of scratch_ for this shape.
    inline std::size_t scratch_size() const;

    // Makes scratch_ hold the layer sums and scaled deltas for this shape;
    // false (code 12) when memory runs out.
    bool prepare_scratch();

    // scratch_ from its first cache-line boundary on.
    inline double* scratch();

    // scratch_ prepared for this shape (false: no memory, code 12).
    inline bool scratch_ready();

    // has_parts, with scratch_ prepared: run, propagate and learn may go on.
    inline bool ready();

    // For the loops of run and learn, unchecked (1 <= i <= N): neuron i, its
    // published output, and its rows (as sending neuron) of weights and
    // lastchange.
    neuron& nth_neuron(int i) { return neuron_at(static_cast<std::int16_t>(i)); }
    double output_of(int i) { return nth_neuron(i).output; }
    double* weight_row(int i) { return weights->row(static_cast<std::int16_t>(i)).data(); }
    double* change_row(int i) { return lastchange->row(static_cast<std::int16_t>(i)).data(); }

    // Fires the neurons first .. first + ndest - 1 with the weighted sums of
    // the published outputs of neurons from .. to and then of the offset
    // neuron, each sum in that order; publishes each one fired when asked.
    // fire_layer picks layer_step (vectors, row by row) or narrow_step
    // (plain sums, column by column) by the layer's width.
    inline void fire_layer(int from, int to, int first, int ndest, bool publish);
    // layer_step adds up the sums in s[0 .. ndest - 1]. A large layer's
    // destinations are split between threads (backprop/workerteam.hpp).
    void layer_step(int from, int to, int first, int ndest, bool publish, double* s);
    // Fires the input neurons with a pattern (code 8, and the inputs keep
    // their values, when its length differs), publishing nothing; then the
    // inputs and the offset neuron are published.
    void fire_inputs(const dynavec& input);
    void publish_sources();
    // Fires the neurons first .. first + ndest - 1 with the sums in s;
    // publishes each one when asked.
    inline void fire_sums(int first, int ndest, const double* s, bool publish);
    inline void narrow_step(int from, int to, int first, int ndest, bool publish);

    // learn after the output deltas: the hidden deltas and every weight
    // step, with vectors. (A network whose hidden and output layers are both
    // narrower than a vector has run and learn of its own, in narrownet.hpp.)
    // Its two parts, each split between threads for a large network: the
    // hidden rows h0 .. h1 - 1 (0-based) with their deltas, then the input
    // rows i0 .. i1 and, once, the offset row.
    void learn_step();
    void step_hidden_rows();
    void hidden_rows_step(int h0, int h1);
    void input_rows_step(int i0, int i1, bool with_offset);

    // learn_then_run's pass for the hidden destinations d0 .. d1 - 1
    // (0-based): the input and offset rows' weight steps of the pattern
    // learnt (the inputs' published outputs), each stepped weight's term for
    // the next pattern's sums (the inputs fired with it, not yet published)
    // added in s[0 .. d1 - d0 - 1], and those hidden neurons fired and
    // published.
    void step_and_fire_hidden(int d0, int d1, double* s);

    // Where learn_then_run keeps the hidden sums in scratch(): after the
    // rates and deltas, at a cache line.
    inline std::size_t fused_sums_offset() const;

    // Working storage of run and learn, kept between calls: max(nhidden,
    // noutput) layer sums, or learnrate * delta for the hidden and output
    // neurons (nhidden + noutput) followed by the output deltas (noutput)
    // and, from fused_sums_offset() on, learn_then_run's hidden sums.
    std::vector<double> scratch_;
};
