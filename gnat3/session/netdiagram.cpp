#include "session/netdiagram.hpp"

#include <algorithm>
#include <cmath>

#include "session/netactivations.hpp"

namespace {

netdiagram::layer layer_of(int neurons, bool bias)
{
    netdiagram::layer l;
    l.neurons = neurons;
    l.has_bias = bias;
    if (neurons > netdiagram::most_nodes)
        l.group_size = (neurons + netdiagram::grouped_nodes - 1) / netdiagram::grouped_nodes;
    l.nodes = (neurons + l.group_size - 1) / l.group_size;
    return l;
}

std::vector<double> node_values(const netdiagram::layer& l, const std::vector<double>& outputs)
{
    std::vector<double> values(static_cast<std::size_t>(l.nodes));
    for (int k = 0; k < l.nodes; ++k) {
        double sum = 0.0;
        for (int i = l.first_of(k); i < l.end_of(k); ++i)
            sum += outputs[static_cast<std::size_t>(i)];
        values[static_cast<std::size_t>(k)] = sum / (l.end_of(k) - l.first_of(k));
    }
    return values;
}

} // namespace

int netdiagram::layer::end_of(int k) const { return std::min(neurons, (k + 1) * group_size); }

netdiagram::netdiagram(const netactivations& net, const std::vector<double>* pattern)
{
    if (net.empty()) return;
    layers_[0] = layer_of(net.ninput(), true);
    layers_[1] = layer_of(net.nhidden(), true);
    layers_[2] = layer_of(net.noutput(), false);
    for (int k = 0; k < 2; ++k) {
        const layer& from = layers_[k];
        const layer& to = layers_[k + 1];
        std::vector<double>& e = edges_[k];
        e.assign(static_cast<std::size_t>((from.nodes + 1) * to.nodes), 0.0);
        // Each receiving neuron's node, looked up rather than divided out
        // for each of the (many) weights.
        std::vector<std::size_t> column(static_cast<std::size_t>(to.neurons));
        for (int r = 0; r < to.neurons; ++r)
            column[static_cast<std::size_t>(r)] = static_cast<std::size_t>(r / to.group_size);
        for (int s = 0; s <= from.neurons; ++s) {
            // The offset neuron (s == neurons) has a node of its own.
            const int row = s < from.neurons ? s / from.group_size : from.nodes;
            double* cells = e.data() + static_cast<std::size_t>(row * to.nodes);
            const double* weights = k == 0 ? &net.input_weight(s, 0) : &net.hidden_weight(s, 0);
            for (int r = 0; r < to.neurons; ++r)
                cells[column[static_cast<std::size_t>(r)]] += weights[r];
        }
        for (int row = 0; row <= from.nodes; ++row) {
            const int senders = row < from.nodes ? from.end_of(row) - from.first_of(row) : 1;
            for (int col = 0; col < to.nodes; ++col)
                e[static_cast<std::size_t>(row * to.nodes + col)] /=
                    senders * (to.end_of(col) - to.first_of(col));
        }
        for (double w : e)
            largest_ = std::max(largest_, std::fabs(w));
    }
    if (pattern) {
        const netactivations::layers a = net.run(*pattern);
        layers_[0].values = node_values(layers_[0], a.inputs);
        layers_[1].values = node_values(layers_[1], a.hidden);
        layers_[2].values = node_values(layers_[2], a.outputs);
    }
}

double netdiagram::edge(int k, int from, int to) const
{
    return edges_[k][static_cast<std::size_t>(from * layers_[k + 1].nodes + to)];
}

std::string netdiagram::grouping_note() const
{
    static const char* const names[3] = {"inputs", "hidden", "outputs"};
    std::string note;
    for (int k = 0; k < 3; ++k) {
        const layer& l = layers_[k];
        if (!l.grouped()) continue;
        if (!note.empty()) note += ", ";
        note += std::to_string(l.neurons) + " " + names[k] + " shown as " +
                std::to_string(l.nodes) + " groups";
    }
    return note;
}
