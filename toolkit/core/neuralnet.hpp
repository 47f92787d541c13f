#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/fieldlist.hpp"
#include "core/neuron.hpp"
#include "core/neuronfield.hpp"
#include "stream/objstream.hpp"
#include "vectors/collection.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

// Selects the constructor that gives a network reader an unfilled network.
struct unfilled_network {
    explicit unfilled_network() = default;
};

// The general network: the collection of the neurons it owns (neuron i, 1-based,
// sits at position i - 1), a square weight matrix, and a list of fields.
//
// Failures record a code in `neterror` and change nothing else; bad indexes in
// the weight matrix record theirs in `vecerror`. Field arguments count as "in
// the fieldlist" only when the very pointer is one of `fieldlist`'s fields; a
// null field never is.
//
// How networks come to be:
// - a derived network (the backprop network) constructs this part with n,
//   then shapes it with addfield, setfieldsignal, the connection operations
//   and by setting infield and outfield;
// - a network reader constructs it with unfilled_network{} and the stored
//   limit and delta of the neuron collection, appends the neurons it reads,
//   and sets weights, fieldlist (with its fields), infield and outfield.
class neuralnet : public basic_collection<std::unique_ptr<neuron>> {
public:
    // n neurons of signal 0 (neuron collection: limit n, delta 1), weights
    // n x n of 0.01, an empty fieldlist (limit 3, delta 1). n <= 0 gives an
    // empty network without weights or fieldlist. When memory runs out the
    // network is empty and neterror is 12.
    explicit neuralnet(std::int16_t n);

    // No neurons yet (the neuron collection has the given limit and delta),
    // no weights, no fieldlist, no infield or outfield.
    neuralnet(unfilled_network, std::int16_t limit, std::int16_t delta);

    neuralnet(const neuralnet&) = delete;
    neuralnet& operator=(const neuralnet&) = delete;
    ~neuralnet() override;

    // result := neuron i. Code 2 and a null result unless 1 <= i <= N.
    void getneuron(std::int16_t i, neuron*& result);

    // result := a new field of neurons first .. last (limit its size, delta 1),
    // appended to fieldlist. Code 4 unless 1 <= first <= last <= N, result left
    // as it was; code 13 when the field cannot be made, result null.
    void addfield(std::int16_t first, std::int16_t last, neuronfield*& result);

    // setsignal(n) on every neuron of the field. Code 11 when the field is not
    // in the fieldlist.
    void setfieldsignal(const neuronfield* field, std::uint8_t n);

    // Fires each neuron of the field with its element of data (1-based, the
    // element of the neuron's first place in the field). The field need not be
    // in the fieldlist. Code 8 when the counts differ; nothing is fired.
    void setfielddata(const neuronfield* field, const dynavec& data);

    // weight(a, b) := x for every a and b of the field, a = b included. Code 9.
    void connect(const neuronfield* field, double x);
    void disconnect(const neuronfield* field);

    // weight(a, b) := x for a in from, b in to; never (b, a). Code 10 when
    // either field is not in the fieldlist.
    void connectbetween(const neuronfield* from, const neuronfield* to, double x);
    void disconnectbetween(const neuronfield* from, const neuronfield* to);

    // weight(i, i) := 0.0 for every neuron.
    void disconnectself();

    // Every weight, row by row, := r * (2x / 1000) - x with a fresh r of
    // 0 .. 999 from the toolkit generator: a grid -x .. x - step.
    void randomize(double x);

    // publish on every neuron, neuron 1 first.
    void publishall();

    // Fires neuron i with the sum over j = 1 .. N of weight(j, i) * output of
    // neuron j, j ascending, leaving out weights of magnitude below 1e-9.
    // Without an N x N weight matrix nothing happens.
    virtual void propagate();

    // result := a new field (limit 1, delta 1) of every neuron m, in index
    // order, with |weight(m, target)| >= threshold, appended to fieldlist.
    // Code 7 and a null result when none qualifies; code 13 and a null result
    // when the field cannot be made.
    virtual void makeinputfield(neuron* target, double threshold, neuronfield*& result);

    // publishall, then the (virtual) propagate.
    virtual void update();

    // Number of m (1 .. N), the first place it has; 0 when m is not in the network.
    std::int16_t neuron_index(const neuron* m) const;

    // Neuron i, unchecked (1 <= i <= N); for the toolkit's own loops.
    neuron& neuron_at(std::int16_t i) { return *at(static_cast<std::int16_t>(i - 1)); }
    const neuron& neuron_at(std::int16_t i) const { return *at(static_cast<std::int16_t>(i - 1)); }

    // True when field is one of fieldlist's fields.
    bool has_field(const neuronfield* field) const;

    // Payload: the neuron collection as a collection block of neuron records;
    // the weights record (0 for none); F, then F field entries (int16 n, then
    // the positions of the n members in the neuron collection, 0-based); the
    // positions of infield and outfield in fieldlist (0-based, -1 for none).
    //
    // Reading marks the stream damaged where the bytes cannot be a network (an
    // item that is not a neuron, weights that are not N x N, a count or a
    // position outside its list) and stops at the first such place, or where
    // the stream fails; the network read so far can still be destroyed
    // safely. When the fieldlist cannot be allocated, neterror is 12 and the
    // stream is marked out of memory.
    static std::unique_ptr<neuralnet> load(objstream& s);
    void store(objstream& s) const;

    // Weight of the connection from neuron i to neuron j is element (i, j):
    // row = sending neuron, column = receiving neuron. N x N, or null in an
    // empty network.
    std::unique_ptr<dynamat> weights;
    std::unique_ptr<::fieldlist> fieldlist; // owned with its fields; null in an empty network
    neuronfield* infield = nullptr;         // a field of fieldlist, or null
    neuronfield* outfield = nullptr;        // a field of fieldlist, or null

protected:
    // Reads the network payload that follows the neuron collection's block
    // into this unfilled network (made with the block's limit and delta);
    // count is the block's count. True when all of it was read soundly.
    bool loadnetwork(objstream& s, std::int16_t count);

    // Readers for the parts of a stored network. Each marks the stream
    // damaged where the bytes cannot be that part, and gives null or false.

    // A matrix record that must be size x size (`what` names it in the
    // damage reason, with `verb` "is" or "are" to agree with it); no record
    // at all only when size is 0.
    static std::unique_ptr<dynamat> read_square_matrix(objstream& s, std::int16_t size,
                                                       std::string_view what,
                                                       std::string_view verb);
    // field := the field at fieldlist position `position` (0-based, -1 for
    // none); the fieldlist must have been read.
    bool resolve_field(objstream& s, std::int16_t position, neuronfield*& field);
    // Position of field in fieldlist (0-based), -1 when it is not there; how
    // a stored network names its fields.
    std::int16_t field_position(const neuronfield* field) const;

    // Disposes weights, then each field (emptied first: fields never own
    // neurons) and the fieldlist, then the neurons. A derived network that owns
    // more calls this first in its own destructor, so that its own parts go
    // after the network's. Calling it again does nothing.
    void dispose_parts();

private:
    // The n neuron records of a stored network, appended in order.
    bool read_neurons(objstream& s, std::int16_t n);
    // Field k (1-based) of a stored fieldlist: its member count and positions.
    bool read_field(objstream& s, std::int16_t k);

    // neuron_index, trying position `guess` (0-based: the number of the
    // neuron before) first.
    std::int16_t neuron_index(const neuron* m, std::int16_t guess) const;

    // Appends a new field to fieldlist and makes result refer to it; false
    // (the field gone, result unchanged) when the list cannot take it.
    bool adopt_field(std::unique_ptr<neuronfield> field, neuronfield*& result);

    // weight(a, b) := x for a in from (outer loop), b in to (inner loop).
    void write_weights(const neuronfield& from, const neuronfield& to, double x);
};
