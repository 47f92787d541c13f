#pragma once

#include <string>
#include <vector>

class netactivations;

// What the network diagram draws, without the drawing: the three layers as
// nodes, the weights between them as edges, and each node's output for one
// pattern. A layer of more than most_nodes neurons becomes groups of
// neighbours, so that a wide layer shows as a few readable nodes instead of
// thousands of hairlines; the input and hidden layers end with the offset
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

    bool empty() const { return layers_[0].neurons == 0; }
    bool has_values() const { return !layers_[0].values.empty(); }
    // 0: inputs, 1: hidden, 2: outputs.
    const layer& at(int k) const { return layers_[static_cast<std::size_t>(k)]; }

    // The edge from node `from` of layer k (k = 0 or 1; from == nodes is the
    // offset node) to node `to` of layer k + 1: the mean of the weights
    // between their neurons, so that a group's edge shows what its neurons
    // do together (a few random weights mostly cancel out).
    double edge(int k, int from, int to) const;
    // The largest magnitude over every edge: the scale of their widths.
    double largest() const { return largest_; }

    // "64 inputs shown as 16 groups, 30 hidden as 15 groups", or empty when
    // no layer is grouped.
    std::string grouping_note() const;

private:
    layer layers_[3];
    std::vector<double> edges_[2]; // (nodes + 1) x next layer's nodes, row by row
    double largest_ = 0.0;
};
