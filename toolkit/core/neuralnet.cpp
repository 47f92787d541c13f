/*
 * Builds and runs a network that owns its neurons, an N x N weight matrix and a fieldlist of
 * neuronfields that point at those neurons. Public calls count neurons from 1, while the
 * collection indexes them from 0. The weight in row j, column i runs from neuron j to neuron i,
 * and each of connect, propagate and makeinputfield reads or writes it that way. Failures set
 * neterror instead of throwing. store writes, and load and loadnetwork read, the neurons, the
 * weights, the fields and then the in and out field positions, in that order.
 */
#include "core/neuralnet.hpp"

#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"

#include <cmath>
#include <new>
#include <string>

#include "core/neterror.hpp"
#include "core/random.hpp"
#include "stream/collectionblock.hpp"

neuralnet::neuralnet(std::int16_t n) : basic_collection(n, 1)
{
    // Running out of memory leaves an empty network and code 12, never an
    // exception: the programs check neterror after building a network.
    try {
        reserve(limit());
        for (int i = 1; i <= limit(); ++i) // limit is n, cut to the collection cap
            append(std::make_unique<neuron>(0, 0.0, 0.0));
    } catch (const std::bad_alloc&) {
        clear();
        neterror = neterror_no_space;
        return;
    }
    // When no neuron was made, the network keeps no weights and no fieldlist; the other methods
    // test both for null.
    const std::int16_t size = count();
    if (size == 0) return;
    try {
        // Every weight starts at 0.01, above propagate's cut of 1e-9, so each neuron starts out
        // fed by every neuron, itself included.
        weights = std::make_unique<dynamat>(size, size);
        for (std::int16_t i = 1; i <= size; ++i) {
            double* row = weights->row(i).data();
            for (std::int16_t j = 0; j < size; ++j)
                row[j] = 0.01;
        }
        fieldlist = std::make_unique<::fieldlist>(3, 1);
    } catch (const std::bad_alloc&) {
        // An empty network keeps no weights either: weights stay N x N.
        weights.reset();
        clear();
        neterror = neterror_no_space;
    }
}

// Leaves the neurons, weights and fieldlist empty for loadnetwork to fill.
neuralnet::neuralnet(unfilled_network, std::int16_t limit, std::int16_t delta)
    : basic_collection(limit, delta)
{
}

neuralnet::~neuralnet() { dispose_parts(); }

// Fields hold raw pointers to this network's neurons, and infield and outfield point into the
// fieldlist, so both are emptied and dropped before clear() destroys the neurons.
void neuralnet::dispose_parts()
{
    weights.reset();
    if (fieldlist) {
        for (std::unique_ptr<neuronfield>& field : *fieldlist) {
            if (field) field->clear();
            field.reset();
        }
        fieldlist->clear();
        fieldlist.reset();
    }
    infield = nullptr;
    outfield = nullptr;
    clear();
}

// A neuron not in the network gets number 0, since indexof gives -1 for it.
std::int16_t neuralnet::neuron_index(const neuron* m) const
{
    return static_cast<std::int16_t>(indexof(m) + 1);
}

// guess is a 0-based position, but the result is a 1-based number. Passing the previous result
// therefore tries the slot after the previous neuron: a previous number of 5 (position 4) tries
// position 5, which is number 6.
std::int16_t neuralnet::neuron_index(const neuron* m, std::int16_t guess) const
{
    // The network owns each neuron once, so a hit at the guessed place is the
    // only place.
    if (guess >= 0 && guess < count() && at(guess).get() == m)
        return static_cast<std::int16_t>(guess + 1);
    return neuron_index(m);
}

bool neuralnet::has_field(const neuronfield* field) const
{
    return field && fieldlist && fieldlist->indexof(field) >= 0;
}

void neuralnet::getneuron(std::int16_t i, neuron*& result)
{
    if (i < 1 || i > count()) {
        neterror = neterror_getneuron_range;
        result = nullptr;
        return;
    }
    result = &neuron_at(i);
}

// Neurons first to last inclusive: addfield(3, 5) gives a field of neurons 3, 4 and 5.
void neuralnet::addfield(std::int16_t first, std::int16_t last, neuronfield*& result)
{
    if (first < 1 || first > last || last > count()) {
        neterror = neterror_addfield_range;
        return;
    }
    try {
        auto field = std::make_unique<neuronfield>(static_cast<std::int16_t>(last - first + 1), 1);
        for (std::int16_t k = first; k <= last; ++k)
            field->append(&neuron_at(k));
        // When there is no fieldlist, the append is refused or memory runs out, the call gives
        // code 13 and a null result.
        if (adopt_field(std::move(field), result)) return;
    } catch (const std::bad_alloc&) {
    }
    neterror = neterror_no_field;
    result = nullptr;
}

bool neuralnet::adopt_field(std::unique_ptr<neuronfield> field, neuronfield*& result)
{
    // The pointer is taken before the move, because field is empty afterwards.
    neuronfield* made = field.get();
    if (!fieldlist || !fieldlist->append(std::move(field))) return false;
    result = made;
    return true;
}

void neuralnet::setfieldsignal(const neuronfield* field, std::uint8_t n)
{
    if (!has_field(field)) {
        neterror = neterror_setfieldsignal_field;
        return;
    }
    for (neuron* m : *field)
        m->setsignal(n);
}

// A null field also counts as a length mismatch. data is read from 1: for a field [A, B, A] and
// data [1, 2, 3], A fires 1 twice, B fires 2, and 3 is never used.
void neuralnet::setfielddata(const neuronfield* field, const dynavec& data)
{
    if (!field || field->count() != data.count()) {
        neterror = neterror_data_length;
        return;
    }
    const std::int16_t n = field->count();
    for (std::int16_t k = 0; k < n; ++k) {
        neuron* m = field->at(k);
        // A neuron listed twice takes the element of its first place both times.
        std::int16_t first = 0;
        while (field->at(first) != m)
            ++first;
        m->fire(data.get(static_cast<std::int16_t>(first + 1)));
    }
}

void neuralnet::write_weights(const neuronfield& from, const neuronfield& to, double x)
{
    if (!weights) return;
    // A neuron that is not in the network has number 0: the matrix refuses
    // those writes (vecerror) and the loop goes on. Fields usually hold
    // consecutive neurons, so each lookup first tries the place after the
    // previous one.
    std::int16_t i = 0;
    for (const neuron* a : from) {
        i = neuron_index(a, i);
        std::int16_t j = 0;
        for (const neuron* b : to) {
            j = neuron_index(b, j);
            // Row i is the source and column j the target, which is the direction propagate reads;
            // where the two fields overlap, a neuron's weight to itself is set as well.
            weights->put(i, j, x);
        }
    }
}

void neuralnet::connect(const neuronfield* field, double x)
{
    if (!has_field(field)) {
        neterror = neterror_connect_field;
        return;
    }
    write_weights(*field, *field, x);
}

// A weight of 0.0 falls below propagate's cut, so the pairs count as unconnected.
void neuralnet::disconnect(const neuronfield* field) { connect(field, 0.0); }

void neuralnet::connectbetween(const neuronfield* from, const neuronfield* to, double x)
{
    if (!has_field(from) || !has_field(to)) {
        neterror = neterror_connectbetween_field;
        return;
    }
    write_weights(*from, *to, x);
}

void neuralnet::disconnectbetween(const neuronfield* from, const neuronfield* to)
{
    connectbetween(from, to, 0.0);
}

// Zeroes the diagonal, so that no neuron's own output feeds into its sum.
void neuralnet::disconnectself()
{
    if (!weights) return;
    for (std::int16_t i = 1; i <= count(); ++i)
        weights->put(i, i, 0.0);
}

void neuralnet::randomize(double x)
{
    if (!weights) return;
    // For r from 0 to 999, the weight runs from -x up to x - step. With x = 1, step is 0.002, so r
    // = 0 gives -1 and r = 999 gives 0.998.
    const double step = (2.0 * x) / 1000.0;
    const std::int16_t n = count();
    for (std::int16_t i = 1; i <= n; ++i)
        for (std::int16_t j = 1; j <= n; ++j) {
            const int r = random_0_to_999();
            weights->put(i, j, r * step - x);
        }
}

void neuralnet::publishall()
{
    for (std::unique_ptr<neuron>& m : *this)
        m->publish();
}

void neuralnet::propagate()
{
    const std::int16_t n = count();
    // Does nothing unless the matrix is exactly n x n.
    if (!weights || weights->nrows() != n || weights->ncols() != n) return;
    for (std::int16_t i = 1; i <= n; ++i) {
        double sum = 0.0;
        for (std::int16_t j = 1; j <= n; ++j) {
            // Column i of row j is the weight from neuron j into neuron i.
            const double w = weights->row(j).data()[i - 1];
            // Weights this small count as no connection.
            if (std::fabs(w) >= 1e-9) sum += w * neuron_at(j).output;
        }
        // Neuron i fires before the sum for neuron i + 1 is taken.
        neuron_at(i).fire(sum);
    }
}

void neuralnet::makeinputfield(neuron* target, double threshold, neuronfield*& result)
{
    result = nullptr;
    try {
        auto field = std::make_unique<neuronfield>(1, 1);
        // A neuron's inputs are column t: every k whose weight into the target reaches the
        // threshold in magnitude.
        const std::int16_t t = neuron_index(target);
        if (weights)
            for (std::int16_t k = 1; k <= count(); ++k)
                if (std::fabs(weights->get(k, t)) >= threshold) field->append(&neuron_at(k));
        // The field is dropped and result stays null.
        if (field->count() == 0) {
            neterror = neterror_no_inputs_above_threshold;
            return;
        }
        if (adopt_field(std::move(field), result)) return;
    } catch (const std::bad_alloc&) {
    }
    neterror = neterror_no_field;
}

void neuralnet::update()
{
    // Outputs are published first, so that propagate reads them.
    publishall();
    propagate();
}

std::unique_ptr<neuralnet> neuralnet::load(objstream& s)
{
    const collectionblock block = read_collection_block(s, "neuron collection");
    // The collection block supplies the neuron count, along with the limit and delta that the
    // empty network is built with.
    auto net = std::make_unique<neuralnet>(unfilled_network{}, block.limit, block.delta);
    net->loadnetwork(s, block.count);
    return net;
}

bool neuralnet::loadnetwork(objstream& s, std::int16_t n)
{
    if (!s.sound() || !read_neurons(s, n)) return false;
    weights = read_square_matrix(s, count(), "weights", "are");
    if (!s.sound()) return false;

    const std::int16_t f = s.get_i16();
    if (!s.sound()) return false;
    // The count is checked against the collection cap before anything is allocated for it.
    if (f < 0 || f > max_collection_size) {
        s.mark_damaged("network of " + std::to_string(f) + " fields");
        return false;
    }
    try {
        fieldlist = std::make_unique<::fieldlist>(f, 1);
    } catch (const std::bad_alloc&) {
        neterror = neterror_no_space;
        s.mark_out_of_memory("no memory for the fieldlist");
        return false;
    }
    for (std::int16_t k = 1; k <= f; ++k)
        if (!read_field(s, k)) return false;

    // A negative position means no field, and a position from the field count up marks the stream
    // damaged.
    const std::int16_t in = s.get_i16();
    const std::int16_t out = s.get_i16();
    return s.sound() && resolve_field(s, in, infield) && resolve_field(s, out, outfield);
}

bool neuralnet::read_neurons(objstream& s, std::int16_t n)
{
    reserve(static_cast<std::int16_t>(reserve_count(s, n, neuron_record_bytes)));
    for (std::int16_t k = 1; k <= n; ++k) {
        // The type number is checked before anything is read, so that a file
        // cannot make us build other objects (nested collections, say) where
        // its neurons should be.
        // (An unregistered number still fails the stream with its number.)
        const std::int16_t number = s.get_i16();
        if (!s.sound()) return false;
        if (number != neuron_number && find_type(number) != nullptr) {
            s.mark_damaged("network item " + std::to_string(k) + " is not a neuron");
            return false;
        }
        std::unique_ptr<object> item = s.read_payload(number);
        if (!s.sound()) return false;
        // item is null for an empty record, or some other object where a neuron should be.
        if (dynamic_cast<neuron*>(item.get()) == nullptr) {
            s.mark_damaged("network item " + std::to_string(k) +
                           (item ? " is not a neuron" : " is missing"));
            return false;
        }
        // Releasing is only done after the dynamic_cast has shown a neuron, so the static_cast
        // holds.
        append(std::unique_ptr<neuron>(static_cast<neuron*>(item.release())));
    }
    return true;
}

bool neuralnet::read_field(objstream& s, std::int16_t k)
{
    // Fields are read after the neurons, so each member position is checked against the count
    // already loaded.
    const std::int16_t members = s.get_i16();
    if (!s.sound()) return false;
    if (members < 0 || members > max_collection_size) {
        s.mark_damaged("field " + std::to_string(k) + " of " + std::to_string(members) +
                       " neurons");
        return false;
    }
    auto field = std::make_unique<neuronfield>(members, 1);
    const std::int16_t size = count();
    for (std::int16_t p = 0; p < members; ++p) {
        const std::int16_t pos = s.get_i16();
        if (!s.sound()) return false;
        // Positions are 0-based: with 4 neurons, 0 to 3 pass and 4 fails. A member that store
        // wrote as -1 is refused here too.
        if (pos < 0 || pos >= size) {
            s.mark_damaged("field " + std::to_string(k) + " refers to neuron position " +
                           std::to_string(pos) + " of " + std::to_string(size));
            return false;
        }
        field->append(at(pos).get());
    }
    fieldlist->append(std::move(field));
    return true;
}

// Returns the matrix only when it is a dynamat of size x size. A missing record is accepted, and
// gives null, only when size is 0. Every other case marks the stream damaged.
std::unique_ptr<dynamat> neuralnet::read_square_matrix(objstream& s, std::int16_t size,
                                                       std::string_view what, std::string_view verb)
{
    std::unique_ptr<object> record = s.readobject();
    if (!s.sound()) return nullptr;
    const auto* matrix = dynamic_cast<const dynamat*>(record.get());
    if (record != nullptr &&
        (matrix == nullptr || matrix->nrows() != size || matrix->ncols() != size)) {
        s.mark_damaged(std::string(what) + " of a network of " + std::to_string(size) +
                       " neurons " + std::string(verb) + " not a square matrix of that size");
        return nullptr;
    }
    if (record == nullptr && size > 0) {
        s.mark_damaged("network of " + std::to_string(size) + " neurons without " +
                       std::string(what));
        return nullptr;
    }
    return std::unique_ptr<dynamat>(static_cast<dynamat*>(record.release()));
}

// With 2 fields, positions 0 and 1 give those fields, any negative position gives null, and 2 is
// damage.
bool neuralnet::resolve_field(objstream& s, std::int16_t position, neuronfield*& field)
{
    // The fieldlist has been read and checked; a network without fields has
    // an empty one.
    const std::int16_t f = fieldlist->count();
    if (position >= f) {
        s.mark_damaged("field position " + std::to_string(position) + " of " + std::to_string(f));
        return false;
    }
    field = position >= 0 ? fieldlist->at(position).get() : nullptr;
    return true;
}

void neuralnet::store(objstream& s) const
{
    // The order of the writes must match the order of the reads in load and loadnetwork.
    write_collection_block(s, {count(), limit(), delta()});
    for (const std::unique_ptr<neuron>& m : *this)
        s.writeobject(m.get());
    s.writeobject(weights.get());

    const std::int16_t f = fieldlist ? fieldlist->count() : 0;
    s.put_i16(f);
    for (std::int16_t k = 0; k < f; ++k) {
        const neuronfield* field = fieldlist->at(k).get();
        const std::int16_t members = field ? field->count() : 0;
        s.put_i16(members);
        // A member that is not in the network has number 0 and goes out as -1.
        std::int16_t i = 0;
        for (std::int16_t p = 0; p < members; ++p) {
            // i - 1 turns the 1-based number back into the position that read_field expects.
            i = neuron_index(field->at(p), i);
            s.put_i16(static_cast<std::int16_t>(i - 1));
        }
    }
    s.put_i16(field_position(infield));
    s.put_i16(field_position(outfield));
}

std::int16_t neuralnet::field_position(const neuronfield* field) const
{
    // -1 stands for a null field, no fieldlist or a field not in the list, and resolve_field reads
    // it back as null.
    return field && fieldlist ? fieldlist->indexof(field) : std::int16_t{-1};
}
