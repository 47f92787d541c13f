/*
 * Snapshots a network into flat per-gap weight blocks, one transfer-and-gain unit per neuron, and
 * the layer sizes, then replays the forward pass on that copy alone. assign chooses the
 * backpropnet path or the generic layered path by dynamic_cast. Either path leaves sizes_ empty
 * when the network fails its checks, and every run method then yields nothing. fire computes one
 * gap and fire_inputs the input layer. run_layers, run and outputs chain these from the input to
 * the output, and outputs writes into buffers the caller keeps.
 */
#include "session/netactivations.hpp"

#include <algorithm>
#include <numeric>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "core/elementary.hpp"

netactivations::netactivations(const feedforward& net) { assign(net); }

void netactivations::assign(const feedforward& net)
{
    // Clearing first means that a reused copy whose new network fails the checks cannot keep the
    // previous network's layers.
    sizes_.clear();
    softmax_.clear();
    units_.clear();
    offset_ = 1.0;
    if (const auto* three = dynamic_cast<const backpropnet*>(&net))
        assign_backprop(*three);
    else
        assign_layered(net);
    // weights_ keeps its storage whenever a network was copied, so that a later assign resizes it
    // in place instead of reallocating.
    if (sizes_.empty()) weights_.clear();
}

void netactivations::assign_backprop(const backpropnet& net)
{
    // count() must equal every neuron plus one offset neuron, which is therefore number n, the
    // last. For 2-3-1, count() is 7 and the offset neuron is 7.
    if (!net.weights || !net.infield || !net.hiddenfield || !net.outfield || net.ninput < 1 ||
        net.nhidden < 1 || net.noutput < 1 ||
        net.count() != net.ninput + net.nhidden + net.noutput + 1)
        return;
    sizes_ = {net.ninput, net.nhidden, net.noutput};
    softmax_.assign(3, false);
    const int n = net.count();
    // Neurons are numbered from 1. units_ takes the inputs, the hidden neurons and the outputs in
    // order, and stops before the offset neuron.
    for (int i = 1; i < n; ++i) {
        const neuron& m = net.neuron_at(static_cast<std::int16_t>(i));
        units_.push_back({m.transfer, m.gain});
    }
    // What run publishes for it: a network that never ran has not yet.
    offset_ = net.neuron_at(static_cast<std::int16_t>(n)).newoutput;
    const dynamat& w = *net.weights;
    const auto copy_block = [&](int sendfirst, int sendcount, int receivefirst, int receivecount,
                                std::vector<double>& block) {
        // The block has (sendcount + 1) x receivecount values. Row r < sendcount is sender
        // sendfirst + r, and the last row is the offset neuron n. The receivers' 1-based numbers
        // map to row.data() offsets one lower.
        block.resize(static_cast<std::size_t>((sendcount + 1) * receivecount));
        for (int r = 0; r <= sendcount; ++r) {
            const dynavec& row =
                w.row(static_cast<std::int16_t>(r < sendcount ? sendfirst + r : n));
            std::copy_n(row.data() + (receivefirst - 1), receivecount,
                        block.begin() + static_cast<std::ptrdiff_t>(r * receivecount));
        }
    };
    weights_.resize(2);
    copy_block(1, net.ninput, net.firsthidden(), net.nhidden, weights_[0]);
    copy_block(net.firsthidden(), net.nhidden, net.firstoutput(), net.noutput, weights_[1]);
}

void netactivations::assign_layered(const feedforward& net)
{
    const int k = net.layer_count();
    // Fewer than three layers, or any empty layer, leaves the copy empty.
    if (k < 3) return;
    for (int l = 0; l < k; ++l)
        if (net.layer_size(l) < 1) return;
    const auto* layered = dynamic_cast<const layerednet*>(&net);
    weights_.resize(static_cast<std::size_t>(k - 1));
    for (int l = 0; l < k; ++l) {
        const int size = net.layer_size(l);
        // The input layer is always linear, whatever the network reports for layer 0.
        const std::uint8_t signal = l == 0 ? linear_signal : net.layer_signal(l);
        sizes_.push_back(size);
        softmax_.push_back(signal == softmax_signal);
        units_.insert(units_.end(), static_cast<std::size_t>(size),
                      unit{layered_signalfunction(false, signal), 1.0});
        if (l == 0) continue;
        // Gap l - 1, as the network lays it: its own block copied whole.
        std::vector<double>& block = weights_[static_cast<std::size_t>(l - 1)];
        const int senders = net.layer_size(l - 1);
        block.resize(static_cast<std::size_t>((senders + 1) * size));
        // A layerednet's block already has the (senders + 1) x size layout, so it is copied whole.
        // Any other kind is read weight by weight through weight_at.
        if (layered) {
            const std::span<const double> w = layered->weights(l - 1);
            std::copy(w.begin(), w.end(), block.begin());
            continue;
        }
        for (int s = 0; s <= senders; ++s)
            for (int r = 0; r < size; ++r)
                block[static_cast<std::size_t>(s * size + r)] = net.weight_at(l - 1, s, r);
    }
}

std::size_t netactivations::first_unit(int layer) const
{
    // The sum of the earlier layers' sizes: for sizes {2,3,1}, layer 2 starts at unit 5.
    return static_cast<std::size_t>(
        std::accumulate(sizes_.begin(), sizes_.begin() + layer, 0));
}

void netactivations::fire_inputs(const double* input, double* to) const
{
    for (int i = 0; i < ninput(); ++i)
        to[i] = units_[static_cast<std::size_t>(i)].fire(input[i]);
}

void netactivations::fire(int gap, const double* from, double* to) const
{
    const int nfrom = layer_size(gap);
    const int nto = layer_size(gap + 1);
    // Sender by sender over every destination's sum (the weights in their
    // rows' order, which a wide network needs to stay in the cache): each
    // sum still takes its senders in order, the offset neuron's term last.
    const double* w = weights_[static_cast<std::size_t>(gap)].data();
    // Zeroed first because the loop below only adds into the sums.
    std::fill_n(to, nto, 0.0);
    for (int i = 0; i < nfrom; ++i) {
        const double* row = w + static_cast<std::ptrdiff_t>(i) * nto;
        for (int d = 0; d < nto; ++d)
            to[d] = to[d] + from[i] * row[d];
    }
    // The offset neuron's row follows the nfrom sender rows.
    const double* bias = w + static_cast<std::ptrdiff_t>(nfrom) * nto;
    if (softmax_[static_cast<std::size_t>(gap + 1)]) {
        for (int d = 0; d < nto; ++d)
            to[d] = to[d] + offset_ * bias[d];
        // Less the largest net input, no exp overflows; the sum runs in order.
        double m = to[0];
        for (int d = 0; d < nto; ++d)
            if (to[d] > m) m = to[d];
        double sum = 0.0;
        for (int d = 0; d < nto; ++d) {
            to[d] = elementary::exp(to[d] - m);
            sum = sum + to[d];
        }
        for (int d = 0; d < nto; ++d)
            to[d] = to[d] / sum;
        return;
    }
    // Outside softmax, each neuron applies its own transfer to gain times (sum + offset_ x bias).
    const std::size_t first = first_unit(gap + 1);
    for (int d = 0; d < nto; ++d)
        to[d] = units_[first + static_cast<std::size_t>(d)].fire(to[d] + offset_ * bias[d]);
}

std::vector<std::vector<double>> netactivations::run_layers(const std::vector<double>& input) const
{
    std::vector<std::vector<double>> out;
    if (empty()) return out;
    out.resize(sizes_.size());
    std::vector<double> pattern(static_cast<std::size_t>(ninput()), 0.0);
    // A short pattern leaves the remaining inputs at 0, and a long one is cut to ninput() values.
    std::copy_n(input.begin(), std::min(input.size(), pattern.size()), pattern.begin());
    out[0].resize(pattern.size());
    fire_inputs(pattern.data(), out[0].data());
    for (int gap = 0; gap + 1 < layer_count(); ++gap) {
        std::vector<double>& next = out[static_cast<std::size_t>(gap + 1)];
        next.resize(static_cast<std::size_t>(layer_size(gap + 1)));
        fire(gap, out[static_cast<std::size_t>(gap)].data(), next.data());
    }
    return out;
}

netactivations::layers netactivations::run(const std::vector<double>& input) const
{
    layers l;
    std::vector<std::vector<double>> each = run_layers(input);
    // An empty copy gives empty inputs, hidden and outputs.
    if (each.empty()) return l;
    l.inputs = std::move(each.front());
    l.outputs = std::move(each.back());
    for (std::size_t k = 1; k + 1 < each.size(); ++k)
        l.hidden.insert(l.hidden.end(), each[k].begin(), each[k].end());
    return l;
}

void netactivations::outputs(const double* input, std::vector<double>& scratch,
                             std::vector<double>& out) const
{
    // Every layer but the output, one after the other.
    scratch.resize(empty() ? 0 : first_unit(layer_count() - 1));
    out.resize(static_cast<std::size_t>(noutput()));
    if (empty()) return;
    double* from = scratch.data();
    fire_inputs(input, from);
    for (int gap = 0; gap + 1 < layer_count(); ++gap) {
        // Each hidden layer is written right after its predecessor in scratch, and the last gap
        // writes into out. For sizes {2,3,1}, scratch holds 5 values: the inputs at 0-1 and the
        // hidden layer at 2-4.
        double* to = gap + 2 < layer_count() ? from + layer_size(gap) : out.data();
        fire(gap, from, to);
        from = to;
    }
}
