#include "session/netactivations.hpp"

#include <algorithm>

#include "backprop/backpropnet.hpp"

netactivations::netactivations(const backpropnet& net) { assign(net); }

void netactivations::assign(const backpropnet& net)
{
    ninput_ = nhidden_ = noutput_ = 0;
    units_.clear();
    if (!net.weights || !net.infield || !net.hiddenfield || !net.outfield || net.ninput < 1 ||
        net.nhidden < 1 || net.noutput < 1 ||
        net.count() != net.ninput + net.nhidden + net.noutput + 1)
        return;
    ninput_ = net.ninput;
    nhidden_ = net.nhidden;
    noutput_ = net.noutput;
    const int n = net.count();
    for (int i = 1; i < n; ++i) {
        const neuron& m = net.neuron_at(static_cast<std::int16_t>(i));
        units_.push_back({m.transfer, m.gain});
    }
    // What run publishes for it: a network that never ran has not yet.
    offset_ = net.neuron_at(static_cast<std::int16_t>(n)).newoutput;
    const dynamat& w = *net.weights;
    const auto copy_block = [&](int sendfirst, int sendcount, int receivefirst, int receivecount,
                                std::vector<double>& block) {
        block.resize(static_cast<std::size_t>((sendcount + 1) * receivecount));
        for (int r = 0; r <= sendcount; ++r) {
            const dynavec& row =
                w.row(static_cast<std::int16_t>(r < sendcount ? sendfirst + r : n));
            std::copy_n(row.data() + (receivefirst - 1), receivecount,
                        block.begin() + static_cast<std::ptrdiff_t>(r * receivecount));
        }
    };
    copy_block(1, ninput_, net.firsthidden(), nhidden_, inweights_);
    copy_block(net.firsthidden(), nhidden_, net.firstoutput(), noutput_, outweights_);
}

void netactivations::hidden_layer(const double* inputs, double* hidden) const
{
    // Sender by sender over every destination's sum (the weights in their
    // rows' order, which a wide network needs to stay in the cache): each
    // sum still takes its senders in order, the offset neuron's term last.
    std::fill_n(hidden, nhidden_, 0.0);
    for (int i = 0; i < ninput_; ++i)
        for (int d = 0; d < nhidden_; ++d)
            hidden[d] = hidden[d] + inputs[i] * input_weight(i, d);
    for (int d = 0; d < nhidden_; ++d)
        hidden[d] = units_[static_cast<std::size_t>(ninput_ + d)].fire(
            hidden[d] + offset_ * input_weight(ninput_, d));
}

void netactivations::output_layer(const double* hidden, double* out) const
{
    std::fill_n(out, noutput_, 0.0);
    for (int i = 0; i < nhidden_; ++i)
        for (int d = 0; d < noutput_; ++d)
            out[d] = out[d] + hidden[i] * hidden_weight(i, d);
    for (int d = 0; d < noutput_; ++d)
        out[d] = units_[static_cast<std::size_t>(ninput_ + nhidden_ + d)].fire(
            out[d] + offset_ * hidden_weight(nhidden_, d));
}

netactivations::layers netactivations::run(const std::vector<double>& input) const
{
    layers l;
    if (empty()) return l;
    l.inputs.resize(static_cast<std::size_t>(ninput_));
    for (int i = 0; i < ninput_; ++i)
        l.inputs[static_cast<std::size_t>(i)] = units_[static_cast<std::size_t>(i)].fire(
            static_cast<std::size_t>(i) < input.size() ? input[static_cast<std::size_t>(i)] : 0.0);
    l.hidden.resize(static_cast<std::size_t>(nhidden_));
    l.outputs.resize(static_cast<std::size_t>(noutput_));
    hidden_layer(l.inputs.data(), l.hidden.data());
    output_layer(l.hidden.data(), l.outputs.data());
    return l;
}

void netactivations::outputs(const double* input, std::vector<double>& hidden,
                             std::vector<double>& out) const
{
    hidden.resize(static_cast<std::size_t>(nhidden_ + ninput_));
    out.resize(static_cast<std::size_t>(noutput_));
    if (empty()) return;
    // The inputs' outputs after the hidden layer's room.
    double* fired = hidden.data() + nhidden_;
    for (int i = 0; i < ninput_; ++i)
        fired[i] = units_[static_cast<std::size_t>(i)].fire(input[i]);
    hidden_layer(fired, hidden.data());
    output_layer(hidden.data(), out.data());
}
