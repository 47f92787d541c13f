/*
 * Builds a drawable summary of a network from a netactivations copy. Layers become nodes, with
 * wide layers grouped; each gap's weights become mean-weight edges; and one pattern's outputs
 * become a mean value per node. The sizes constructor lays out the layers and each gap's
 * receiver-to-node table once, and fill then recomputes the edges, the largest magnitude and the
 * values for a network of those sizes. place_diagram maps slots to pixel centres. drawn_edges
 * filters and caps the edges, and diagram_hit tests a point first against the nodes, then against
 * those drawn edges.
 */
#include "session/netdiagram.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "session/netactivations.hpp"
#include "session/neuronnames.hpp"
#include "textfiles/numformat.hpp"

namespace {

netdiagram::layer layer_of(int neurons, bool bias)
{
    netdiagram::layer l;
    l.neurons = neurons;
    l.has_bias = bias;
    // 64 neurons give a group size of ceil(64 / 16) = 4 and 16 nodes; 25 neurons give 2 and 13
    // nodes. A layer of 24 or fewer keeps one neuron per node.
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
        // The divisor is the node's actual count. With 25 neurons in groups of 2, the last node
        // holds only neuron 24 and divides by 1.
        values[static_cast<std::size_t>(k)] = sum / (l.end_of(k) - l.first_of(k));
    }
    return values;
}

} // namespace

// The min cuts the last group short at the layer's neuron count.
int netdiagram::layer::end_of(int k) const { return std::min(neurons, (k + 1) * group_size); }

netdiagram::netdiagram(const netactivations& net, const std::vector<double>* pattern)
    : netdiagram(net.sizes())
{
    fill(net, pattern);
}

netdiagram::netdiagram(const std::vector<int>& sizes)
{
    const int count = static_cast<int>(sizes.size());
    // Only the output layer has no offset node.
    for (int k = 0; k < count; ++k)
        layers_.push_back(layer_of(sizes[static_cast<std::size_t>(k)], k + 1 < count));
    // The max keeps an empty size list from asking for -1 gaps.
    edges_.resize(static_cast<std::size_t>(std::max(count - 1, 0)));
    columns_.resize(edges_.size());
    for (int k = 0; k + 1 < count; ++k) {
        const layer& to = layers_[static_cast<std::size_t>(k + 1)];
        std::vector<std::size_t>& column = columns_[static_cast<std::size_t>(k)];
        column.resize(static_cast<std::size_t>(to.neurons));
        for (int r = 0; r < to.neurons; ++r)
            column[static_cast<std::size_t>(r)] = static_cast<std::size_t>(r / to.group_size);
    }
}

void netdiagram::fill(const netactivations& net, const std::vector<double>* pattern)
{
    // largest_ is reset so that it reflects only this fill's edges.
    largest_ = 0.0;
    const int count = layer_count();
    for (int k = 0; k + 1 < count; ++k) {
        const layer& from = layers_[static_cast<std::size_t>(k)];
        const layer& to = layers_[static_cast<std::size_t>(k + 1)];
        std::vector<double>& e = edges_[static_cast<std::size_t>(k)];
        // There are from.nodes + 1 rows, the last for the offset node, all summed from zero.
        e.assign(static_cast<std::size_t>((from.nodes + 1) * to.nodes), 0.0);
        const std::vector<std::size_t>& column = columns_[static_cast<std::size_t>(k)];
        for (int s = 0; s <= from.neurons; ++s) {
            // The offset neuron (s == neurons) has a node of its own.
            const int row = s < from.neurons ? s / from.group_size : from.nodes;
            double* cells = e.data() + static_cast<std::size_t>(row * to.nodes);
            // A sender's weights to receivers 0, 1, ... lie one after the other in netactivations,
            // so weights[r] reaches receiver r.
            const double* weights = &net.weight(k, s, 0);
            for (int r = 0; r < to.neurons; ++r)
                cells[column[static_cast<std::size_t>(r)]] += weights[r];
        }
        // Each cell's sum is divided by the number of weights added into it. A group of 4 senders
        // and a group of 2 receivers add 8 weights and divide by 8; the offset row counts as one
        // sender.
        for (int row = 0; row <= from.nodes; ++row) {
            const int senders = row < from.nodes ? from.end_of(row) - from.first_of(row) : 1;
            for (int col = 0; col < to.nodes; ++col)
                e[static_cast<std::size_t>(row * to.nodes + col)] /=
                    senders * (to.end_of(col) - to.first_of(col));
        }
        for (double w : e)
            largest_ = std::max(largest_, std::fabs(w));
    }
    // Cleared so that a fill without a pattern makes has_values() false.
    for (layer& l : layers_)
        l.values.clear();
    if (pattern && !empty()) {
        // run_layers gives one vector per layer in the diagram's order, since net has the
        // diagram's sizes.
        const std::vector<std::vector<double>> outputs = net.run_layers(*pattern);
        for (std::size_t k = 0; k < layers_.size(); ++k)
            layers_[k].values = node_values(layers_[k], outputs[k]);
    }
}

double netdiagram::edge(int k, int from, int to) const
{
    return edges_[static_cast<std::size_t>(k)]
                 [static_cast<std::size_t>(from * at(k + 1).nodes + to)];
}

std::string netdiagram::grouping_note() const
{
    std::string note;
    const int count = layer_count();
    for (int k = 0; k < count; ++k) {
        const layer& l = at(k);
        if (!l.grouped()) continue;
        if (!note.empty()) note += ", ";
        // "64 inputs", "30 hidden", "30 of hidden 2".
        std::string what = k == 0 ? "inputs" : k + 1 == count ? "outputs" : "hidden";
        if (count > 3 && k > 0 && k + 1 < count) what = "of " + layer_title(k, count);
        note += std::to_string(l.neurons) + " " + what + " shown as " + std::to_string(l.nodes) +
                " groups";
    }
    return note;
}

diagrampoint diagramplacement::centre(int layer, int index, int count) const
{
    // Layer k sits at (k + 0.5) / layers along the flow: with 3 layers, at 1/6, 1/2 and 5/6.
    const double flow = (layer + 0.5) / layers;
    const double spread = (index + 0.5) / count;
    return across ? diagrampoint{left + spread * width, top + flow * height}
                  : diagrampoint{left + flow * width, top + spread * height};
}

diagramplacement place_diagram(const netdiagram& d, double left, double top, double width,
                               double height)
{
    // room is the widest layer's slot count, at least 1.
    int room = 1;
    const int layers = std::max(d.layer_count(), 1);
    for (int k = 0; k < d.layer_count(); ++k)
        room = std::max(room, d.slot_count(k));
    // These are a slot's size with layers as rows and with layers as columns; the larger one wins.
    // For a 400 x 300 area, room 17 and 3 layers: rows = min(23.5, 100) = 23.5 and columns =
    // min(17.6, 133) = 17.6, so the layers are laid out as rows with nodes of about 14.6 pixels.
    const double rows = std::min(width / room, height / layers);
    const double columns = std::min(height / room, width / layers);
    diagramplacement pl{left,
                        top,
                        width,
                        height,
                        rows >= columns,
                        diagramplacement::node_share * std::max(rows, columns),
                        layers};
    // Nodes are never drawn narrower than 3 pixels.
    pl.node = std::max(pl.node, 3.0);
    return pl;
}

std::vector<diagramedge> drawn_edges(const netdiagram& d)
{
    std::vector<diagramedge> edges;
    const double largest = d.largest();
    for (int k = 0; k + 1 < d.layer_count(); ++k)
        for (int s = 0; s < d.slot_count(k); ++s)
            for (int r = 0; r < d.at(k + 1).nodes; ++r) {
                const double w = d.edge(k, s, r);
                // When every edge is 0, largest is 0, every share is 0, and nothing reaches
                // least_share.
                const double share = largest > 0 ? std::fabs(w) / largest : 0.0;
                if (share >= least_share) edges.push_back({k, s, r, w, share});
            }
    // nth_element puts the most_lines strongest shares first, in no particular order among
    // themselves, before the rest is cut off.
    if (edges.size() > most_lines) {
        std::nth_element(
            edges.begin(), edges.begin() + most_lines, edges.end(),
            [](const diagramedge& a, const diagramedge& b) { return a.share > b.share; });
        edges.resize(most_lines);
    }
    return edges;
}

namespace {

// The distance of p from the segment a-b.
double distance_to(diagrampoint p, diagrampoint a, diagrampoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    // t is the projection of p onto the segment, clamped to its ends; a segment of zero length
    // measures from a.
    const double t =
        length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Neurons first .. last of node k of layer l (the offset node: the bias).
std::pair<int, int> neurons_of(const netdiagram::layer& l, int k)
{
    // The offset node maps to the neuron number equal to the layer's count, as a single neuron.
    if (k == l.nodes) return {l.neurons, l.neurons};
    return {l.first_of(k), l.end_of(k) - 1};
}

std::string node_name(const netdiagram& d, int layer, int slot)
{
    const auto [first, last] = neurons_of(d.at(layer), slot);
    return neurons_name(layer, first, last, d.at(layer).neurons, d.layer_count());
}

} // namespace

std::optional<diagramhit> diagram_hit(const netdiagram& d, const diagramplacement& pl,
                                      const std::vector<diagramedge>& edges, diagrampoint at,
                                      double reach)
{
    if (d.empty()) return std::nullopt;
    // The nodes lie over the edges' ends.
    for (int k = 0; k < d.layer_count(); ++k)
        for (int s = 0; s < d.slot_count(k); ++s) {
            const diagrampoint c = pl.centre(k, s, d.slot_count(k));
            const bool bias = s == d.at(k).nodes;
            // The offset node is a square bias_share the size of a node and is tested as a box;
            // the other nodes are tested as circles.
            const double half = pl.node * (bias ? diagramplacement::bias_share : 1.0) / 2;
            const bool inside = bias
                                    ? std::fabs(at.x - c.x) <= half && std::fabs(at.y - c.y) <= half
                                    : std::hypot(at.x - c.x, at.y - c.y) <= half;
            if (inside) return diagramhit{k, s, std::nullopt};
        }
    std::optional<diagramhit> nearest;
    // Starting at reach means only edges closer than reach pixels are hit.
    double best = reach;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const diagramedge& e = edges[i];
        const double far = distance_to(at, pl.centre(e.layer, e.from, d.slot_count(e.layer)),
                                       pl.centre(e.layer + 1, e.to, d.slot_count(e.layer + 1)));
        // Of equally near edges, the stronger: it is drawn on top.
        if (far < best || (far == best && nearest && e.share > edges[*nearest->edge].share)) {
            best = far;
            nearest = diagramhit{e.layer, e.from, i};
        }
    }
    return nearest;
}

std::string edge_tip(const netdiagram& d, const diagramedge& e)
{
    const std::string value = format_real(e.weight, 0, 4);
    std::string tip =
        node_name(d, e.layer, e.from) + " \u2192 " + node_name(d, e.layer + 1, e.to) + ": ";
    const auto [f0, f1] = neurons_of(d.at(e.layer), e.from);
    const auto [t0, t1] = neurons_of(d.at(e.layer + 1), e.to);
    // The number of weights averaged: inputs 1-4 to hidden 1-2 give 4 x 2 = 8; an offset node
    // counts as one neuron.
    const int weights = (f1 - f0 + 1) * (t1 - t0 + 1);
    if (weights == 1) return tip + value;
    return tip + "mean " + value + " of " + std::to_string(weights) + " weights";
}

std::string node_tip(const netdiagram& d, int layer, int slot)
{
    const netdiagram::layer& l = d.at(layer);
    const std::string name = node_name(d, layer, slot);
    // The offset node's tip is always "1", with or without a pattern.
    if (slot == l.nodes) return name + ": 1";
    if (!d.has_values()) return name;
    const std::string value = format_real(l.values[static_cast<std::size_t>(slot)], 0, 4);
    // A node that holds several neurons shows their mean output.
    return name + (l.end_of(slot) - l.first_of(slot) > 1 ? ": mean output " : ": output ") + value;
}
