/*
 * Builds, stores and loads the three-layer backpropagation network and redraws its weights. The
 * constructor stops at the first failure and leaves neterror set, so a later step never runs on a
 * part that is missing. load reads exactly what store writes, in the same order: the network
 * payload, learnrate, momentum, lastchange, the positions of the offset and hidden fields, and the
 * three counts. shake and resetweights change the weights and then call maskweights, so only the
 * allowed weights can be non-zero. has_standard_shape checks every fact that run and learn rely on
 * without checking themselves.
 */
#include "backprop/backpropnet.hpp"

#include <new>
#include <string>

#include "core/neterror.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "stream/collectionblock.hpp"

namespace {

// N for these counts, or 0 when they do not make a network.
std::int16_t network_size(int ninput, int nhidden, int noutput)
{
    // A count below 1 makes no network.
    if (ninput < 1 || nhidden < 1 || noutput < 1) return 0;
    // The extra 1 is the offset neuron. For 2, 2, 1 this gives N = 6.
    const int n = ninput + nhidden + noutput + 1;
    // Above the collection cap the result is 0, just as for bad counts.
    return n <= max_collection_size ? static_cast<std::int16_t>(n) : 0;
}

} // namespace

backpropnet::backpropnet(std::int16_t ninput, std::int16_t nhidden, std::int16_t noutput,
                         double rate, double mom)
    : neuralnet(network_size(ninput, nhidden, noutput)), ninput(ninput), nhidden(nhidden),
      noutput(noutput)
{
    learnrate = rate;
    momentum = mom;
    // The same N that the base class got, which is 0 for bad counts.
    const std::int16_t n = network_size(ninput, nhidden, noutput);
    if (n == 0) {
        // The fields of such counts would be empty or beyond the network.
        neterror = neterror_addfield_range;
        return;
    }
    // A neuralnet part that ran out of memory is empty and has recorded 12.
    if (count() != n || !weights || !fieldlist) return;

    // Fieldlist positions 0 .. 3, which the network file refers to. A field
    // that cannot be made has recorded 13.
    addfield(1, ninput, infield);
    if (!infield) return;
    // For 2, 2, 1 the hidden field is neurons 3..4, the output field is 5..5 and the offset field
    // is 6..6.
    addfield(firsthidden(), static_cast<std::int16_t>(firstoutput() - 1), hiddenfield);
    if (!hiddenfield) return;
    addfield(firstoutput(), static_cast<std::int16_t>(n - 1), outfield);
    if (!outfield) return;
    addfield(n, n, offsetfield);
    if (!offsetfield) return;

    setfieldsignal(hiddenfield, sigmoid_signal);
    setfieldsignal(outfield, sigmoid_signal);
    setfieldsignal(offsetfield, one_signal);
    // maskweights does nothing until all four fields exist, so it must come after the addfield
    // calls.
    maskweights();
    // Published by the first update of the first run; nothing recomputes it.
    offsetfield->at(0)->newoutput = 1.0;

    try {
        // make_unique throws bad_alloc when memory runs out. That is turned into neterror 12 and
        // not passed on.
        lastchange = std::make_unique<dynamat>(n, n);
    } catch (const std::bad_alloc&) {
        neterror = neterror_no_space;
        return;
    }
    // Without its working storage the network is as unusable as without
    // lastchange, and looks it.
    if (!prepare_scratch()) lastchange.reset();
}

backpropnet::backpropnet(unfilled_network, std::int16_t limit, std::int16_t delta)
    : neuralnet(unfilled_network{}, limit, delta)
{
}

backpropnet::~backpropnet()
{
    // The field pointers point into fieldlist, so they are cleared only after the parts are
    // disposed.
    dispose_parts();
    offsetfield = nullptr;
    hiddenfield = nullptr;
    lastchange.reset();
}

std::unique_ptr<backpropnet> backpropnet::load(objstream& s)
{
    // The header gives the neuron collection's limit, delta and count.
    const collectionblock block = read_collection_block(s, "neuron collection");
    auto net = std::make_unique<backpropnet>(unfilled_network{}, block.limit, block.delta);
    // On failure the partly read network is returned, and the stream's state tells the caller that
    // reading failed.
    if (!net->loadnetwork(s, block.count)) return net;
    const std::int16_t size = net->count();

    net->learnrate = s.get_f64();
    net->momentum = s.get_f64();

    // lastchange must be size × size. If it is not, the stream is marked and reading stops at the
    // next line.
    net->lastchange = read_square_matrix(s, size, "lastchange", "is");
    if (!s.sound()) return net;

    const std::int16_t offset = s.get_i16();
    const std::int16_t hidden = s.get_i16();
    net->ninput = s.get_i16();
    net->nhidden = s.get_i16();
    net->noutput = s.get_i16();
    // The counts are read in any case. The hidden field is resolved only after the offset field
    // resolves.
    if (s.sound() && net->resolve_field(s, offset, net->offsetfield))
        net->resolve_field(s, hidden, net->hiddenfield);
    return net;
}

void backpropnet::store(objstream& s) const
{
    neuralnet::store(s);
    s.put_f64(learnrate);
    s.put_f64(momentum);
    s.writeobject(lastchange.get());
    // field_position gives the field's 0-based place in fieldlist, which load resolves back to a
    // pointer.
    s.put_i16(field_position(offsetfield));
    s.put_i16(field_position(hiddenfield));
    s.put_i16(ninput);
    s.put_i16(nhidden);
    s.put_i16(noutput);
}

void backpropnet::maskweights()
{
    // A network whose construction failed has no fields to mask by.
    if (!infield || !hiddenfield || !outfield || !offsetfield) return;
    // After the self-connections, the disallowed pairs between fields and then the links inside
    // the input, output and hidden fields are cleared. This leaves input → hidden, hidden → output
    // and offset → hidden and output.
    disconnectself();
    disconnectbetween(infield, outfield);
    disconnectbetween(outfield, infield);
    disconnectbetween(outfield, hiddenfield);
    disconnectbetween(hiddenfield, infield);
    disconnectbetween(offsetfield, infield);
    disconnectbetween(infield, offsetfield);
    disconnectbetween(hiddenfield, offsetfield);
    disconnectbetween(outfield, offsetfield);
    disconnect(infield);
    disconnect(outfield);
    disconnect(hiddenfield);
}

void backpropnet::shake(double x)
{
    const std::int16_t n = count();
    // The function does nothing unless weights is N × N, because the loop indexes rows 1..N and N
    // columns.
    if (!weights || weights->nrows() != n || weights->ncols() != n) return;
    // Each element moves by r·a − x, which runs from −x to x − a. For x = 0.5, a = 0.001, so r = 0
    // gives −0.5 and r = 999 gives 0.499.
    const double a = (2.0 * x) / 1000.0;
    for (std::int16_t i = 1; i <= n; ++i) {
        double* w = weights->row(i).data();
        for (std::int16_t j = 0; j < n; ++j) {
            const int r = random_0_to_999();
            w[j] = w[j] + r * a - x;
        }
    }
    maskweights();
}

void backpropnet::resetweights()
{
    // randomize draws every element, including masked ones, and the mask zeroes them again.
    randomize(0.5);
    maskweights();
}

bool backpropnet::has_standard_shape() const
{
    if (ninput < 1 || nhidden < 1 || noutput < 1) return false;
    const int n = ninput + nhidden + noutput + 1;
    // Rejects a size above the cap and a neuron count that does not equal N.
    if (n > max_collection_size || count() != n) return false;

    for (std::int16_t i = 0; i < n; ++i) {
        const neuron* m = at(i).get();
        // The signal indexes transfer_table, so an out-of-range signal is refused before the
        // lookup.
        if (!m || m->signal >= transfer_table.size()) return false;
        // A neuron's functions must be exactly those its signal selects.
        if (m->transfer != signalfunction(false, m->signal) ||
            m->derivative != signalfunction(true, m->signal))
            return false;
    }

    if (!fieldlist || fieldlist->count() != 4) return false;
    struct layer {
        const neuronfield* field;
        int first, last; // neuron numbers, 1-based
    };
    // The neuron ranges are 1-based. For 2, 2, 1 they are {1,2}, {3,4}, {5,5} and {6,6}.
    const layer layers[4] = {{infield, 1, ninput},
                             {hiddenfield, firsthidden(), firstoutput() - 1},
                             {outfield, firstoutput(), n - 1},
                             {offsetfield, n, n}};
    for (std::int16_t f = 0; f < 4; ++f) {
        const neuronfield* field = fieldlist->at(f).get();
        const layer& l = layers[f];
        // The field at position f must be the very field the member points to, and its length must
        // match its range.
        if (!field || field != l.field || field->count() != l.last - l.first + 1) return false;
        for (std::int16_t k = 0; k < field->count(); ++k)
            if (field->at(k) != at(static_cast<std::int16_t>(l.first - 1 + k)).get()) return false;
    }

    // run and learn index both matrices by rows 1..N and N columns, so each row must hold N
    // entries.
    for (const dynamat* m : {weights.get(), lastchange.get()}) {
        if (!m || m->nrows() != n || m->ncols() != n) return false;
        for (std::int16_t i = 1; i <= n; ++i)
            if (m->row(i).count() != n) return false;
    }
    return true;
}
