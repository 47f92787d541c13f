#pragma once

// The forward pass and the training step of the backpropagation network
// written out plainly, step by step, on the network's public parts and with
// the checked operations (getneuron, get, put, setfielddata, publishall). The
// network's own run, propagate and learn must end in exactly the state these
// give, to the bit; the tests and the benchmark compare the two.

#include <cstdint>

#include "backprop/backpropnet.hpp"
#include "core/neuron.hpp"
#include "vectors/dynavec.hpp"

namespace literal {

inline neuron& neuron_number(backpropnet& net, int i)
{
    neuron* m = nullptr;
    net.getneuron(static_cast<std::int16_t>(i), m);
    return *m;
}

// One layer step: each destination d (first .. last) is fired with
// s = 0.0 + output(i) * w(i, d) over the sources i = from .. to, then the
// offset neuron.
inline void layerstep(backpropnet& net, int from, int to, int first, int last)
{
    const int n = net.count();
    for (int d = first; d <= last; ++d) {
        double s = 0.0;
        for (int i = from; i <= to; ++i)
            s = s + neuron_number(net, i).output * net.weights->get(static_cast<std::int16_t>(i),
                                                                    static_cast<std::int16_t>(d));
        s = s + neuron_number(net, n).output *
                    net.weights->get(static_cast<std::int16_t>(n), static_cast<std::int16_t>(d));
        neuron_number(net, d).fire(s);
    }
}

// The layered pass: hidden from inputs + offset, output from hidden + offset.
inline void propagate(backpropnet& net)
{
    layerstep(net, 1, net.ninput, net.firsthidden(), net.firstoutput() - 1);
    layerstep(net, net.firsthidden(), net.firstoutput() - 1, net.firstoutput(), net.count() - 1);
}

// update as the general network defines it, with the layered pass.
inline void update(backpropnet& net)
{
    net.publishall();
    propagate(net);
}

inline void run(backpropnet& net, const dynavec& input)
{
    net.setfielddata(net.infield, input);
    update(net);
    update(net);
    update(net);
}

// One weight's step: change := learnrate * delta(j) * output(i) + momentum *
// lastchange(i, j); lastchange(i, j) := change; w(i, j) := w(i, j) + change.
inline void stepweight(backpropnet& net, int i, int j)
{
    const auto ii = static_cast<std::int16_t>(i);
    const auto jj = static_cast<std::int16_t>(j);
    const neuron& from = neuron_number(net, i);
    const neuron& to = neuron_number(net, j);
    const double change =
        net.learnrate * to.delta * from.output + net.momentum * net.lastchange->get(ii, jj);
    net.lastchange->put(ii, jj, change);
    net.weights->put(ii, jj, net.weights->get(ii, jj) + change);
}

inline void learn(backpropnet& net, const dynavec& errorvector)
{
    const int n = net.count();
    const int fh = net.firsthidden();
    const int fo = net.firstoutput();

    // 1. Output deltas.
    for (int k = 1; k <= net.outfield->count(); ++k) {
        neuron& o = *net.outfield->at(static_cast<std::int16_t>(k - 1));
        o.delta = o.derivative(o.output) * errorvector.get(static_cast<std::int16_t>(k));
    }

    // 2. Hidden deltas, from the weights before any change.
    for (int h = fh; h <= fo - 1; ++h) {
        double s = 0.0;
        for (int o = fo; o <= n - 1; ++o)
            s = s + net.weights->get(static_cast<std::int16_t>(h), static_cast<std::int16_t>(o)) *
                        neuron_number(net, o).delta;
        neuron& m = neuron_number(net, h);
        m.prevdelta = m.delta;
        m.delta = m.derivative(m.output) * s;
    }

    // 3. Weight changes: input -> hidden, hidden -> output, offset -> hidden and output.
    for (int i = 1; i <= net.ninput; ++i)
        for (int j = fh; j <= fo - 1; ++j)
            stepweight(net, i, j);
    for (int i = fh; i <= fo - 1; ++i)
        for (int j = fo; j <= n - 1; ++j)
            stepweight(net, i, j);
    for (int j = net.ninput + 1; j <= n - 1; ++j)
        stepweight(net, n, j);
}

} // namespace literal
