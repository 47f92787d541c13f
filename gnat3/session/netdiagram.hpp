#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class netactivations;

// What the network diagram draws, without the drawing: every layer as
// nodes, the weights between adjacent layers as edges, and each node's output for one
// pattern. A layer of more than most_nodes neurons becomes groups of
// neighbours, so that a wide layer shows as a few readable nodes instead of
// thousands of hairlines; every layer but the output ends with the offset
// neuron, whose edges are the biases.
class netdiagram {
public:
    static constexpr int most_nodes = 24;    // a wider layer is grouped
    static constexpr int grouped_nodes = 16; // into at most this many groups

    struct layer {
        int neurons = 0;       // in the network
        int group_size = 1;    // neurons per node (the last node may hold fewer)
        int nodes = 0;         // drawn, the offset node not counted
        bool has_bias = false; // an offset node after the others
        std::vector<double>
            values; // per node, the mean output of its neurons; empty without a pattern

        bool grouped() const { return group_size > 1; }
        // Neurons [first, last) of node k (0-based).
        int first_of(int k) const { return k * group_size; }
        int end_of(int k) const;
    };

    netdiagram() = default;
    // The diagram of net; with pattern (the inputs of one pattern), each
    // node's value too.
    netdiagram(const netactivations& net, const std::vector<double>* pattern);
    // The nodes of a network of these layer sizes (none empty), without
    // edges or values yet: a pane lays them out once per shape and fills
    // them at each drawing.
    explicit netdiagram(const std::vector<int>& sizes);
    // The edges from net's weights, and with pattern each node's value (none
    // without): net has the sizes the diagram was made for.
    void fill(const netactivations& net, const std::vector<double>* pattern);

    bool empty() const { return layers_.empty(); }
    // Layers, input and output included (0 when empty).
    int layer_count() const { return static_cast<int>(layers_.size()); }
    // Layer k's nodes with its offset node.
    int slot_count(int k) const { return at(k).nodes + (at(k).has_bias ? 1 : 0); }
    bool has_values() const { return !empty() && !layers_[0].values.empty(); }
    // 0: inputs, then the hidden layers, the outputs last.
    const layer& at(int k) const { return layers_[static_cast<std::size_t>(k)]; }

    // The edge from node `from` of layer k (k below layer_count() - 1;
    // from == nodes is the offset node) to node `to` of layer k + 1: the mean of the weights
    // between their neurons, so that a group's edge shows what its neurons
    // do together (a few random weights mostly cancel out).
    double edge(int k, int from, int to) const;
    // The largest magnitude over every edge: the scale of their widths.
    double largest() const { return largest_; }

    // "64 inputs shown as 16 groups, 30 hidden shown as 15 groups" ("30 of
    // hidden 2 shown as ..." among several), or empty when no layer is
    // grouped.
    std::string grouping_note() const;

private:
    std::vector<layer> layers_;
    std::vector<std::vector<double>> edges_; // per gap, (nodes + 1) x next layer's nodes, row by row
    // Per gap, each receiving neuron's node: looked up rather than divided
    // out for each of the (many) weights.
    std::vector<std::vector<std::size_t>> columns_;
    double largest_ = 0.0;
};

// A point of the pane, in pixels.
struct diagrampoint {
    double x = 0.0;
    double y = 0.0;
};

// Where the nodes go: the layers one after the other along the flow (down
// a tall area, across a wide one), each layer's nodes spread across.
struct diagramplacement {
    double left = 0.0, top = 0.0, width = 0.0, height = 0.0; // the area
    bool across = true;                                      // layers as rows, inputs at the top
    double node = 0.0; // a node's diameter; the offset node's square is bias_share of it
    int layers = 3;    // along the flow

    static constexpr double node_share = 0.62; // of a node's slot, the rest is room between
    static constexpr double bias_share = 0.7;

    // The centre of node index of count in layer (0 inputs .. layers - 1
    // outputs).
    diagrampoint centre(int layer, int index, int count) const;
};

// The placement of d's nodes in an area, for whichever of rows or columns
// gives the larger nodes.
diagramplacement place_diagram(const netdiagram& d, double left, double top, double width,
                               double height);

// An edge the diagram draws: from node `from` of layer k (from == nodes is
// the offset node) to node `to` of layer k + 1, its mean weight and its
// share of the largest.
struct diagramedge {
    int layer;
    int from;
    int to;
    double weight;
    double share;
};

// The edges drawn: those of at least least_share of the largest weight, at
// most most_lines of them, the strongest; a few hundred crossing lines
// would hide the strong ones.
std::vector<diagramedge> drawn_edges(const netdiagram& d);
inline constexpr double least_share = 0.05;
inline constexpr std::size_t most_lines = 120;

// What lies under a point: a node (of layer, its slot; the offset node is
// slot nodes) or else the nearest drawn edge within reach pixels of it
// (edge: its index in the edges given).
struct diagramhit {
    int layer = 0;
    int slot = 0;
    std::optional<std::size_t> edge; // set for an edge
};
std::optional<diagramhit> diagram_hit(const netdiagram& d, const diagramplacement& pl,
                                      const std::vector<diagramedge>& edges, diagrampoint at,
                                      double reach);

// What an edge or a node is, for the user: "input 2 -> hidden 5: 0.1234"
// (between groups, "inputs 1-4 -> hidden 1-2: mean 0.0123 of 8 weights"),
// "hidden 3: output 0.7312", "bias: 1"; an arrow and en dashes in UTF-8.
std::string edge_tip(const netdiagram& d, const diagramedge& e);
std::string node_tip(const netdiagram& d, int layer, int slot);
