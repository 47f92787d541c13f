#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class feedforward;
class netactivations;

// A network's weight blocks for a Hinton diagram, one per gap between
// adjacent layers, by the gap's number (0: from the inputs): the rows of
// block g are the neurons of layer g in order, then the offset neuron (the
// bias). The three-layer network's two have names.
enum class weightblock {
    inputhidden, // rows: the input neurons in order, then the offset neuron (bias)
    hiddenoutput // rows: the hidden neurons in order, then the offset neuron (bias)
};
inline weightblock block_of_gap(int gap) { return static_cast<weightblock>(gap); }

// Whether the network has weights to show: a failed construction leaves none.
bool has_weights(const feedforward& net);

struct hintonblock {
    int rows = 0;               // sending neurons (or groups of them)
    int cols = 0;               // receiving neurons (or groups of them)
    std::vector<double> values; // rows x cols, row after row
    double largest = 0.0;       // the largest magnitude among values

    int senders = 0;   // sending neurons of the block, the bias not counted
    int receivers = 0; // receiving neurons of the block
    int gap = 0;       // the block's gap: senders of layer gap, receivers of gap + 1
    int layers = 3;    // of the network, which its neurons' names need
    // Per cell, the weight it shows: its sender (0-based; senders is the
    // bias) and receiver (0-based).
    std::vector<int> from, to;
    // Per row, the senders it stands for, first .. last (0-based, the bias
    // as senders); per column, the receivers.
    std::vector<int> rowfirst, rowlast, colfirst, collast;
    // Per sender (the bias last), its row; per receiver, its column: what
    // filling the cells with a drawing's weights looks up.
    std::vector<int> rowof, colof;

    double at(int row, int col) const { return values[static_cast<std::size_t>(row * cols + col)]; }
    std::size_t cell(int row, int col) const { return static_cast<std::size_t>(row * cols + col); }
};

// A block's weights, at most maxrows x maxcols cells: a larger block is cut
// into even regions and each cell holds the weight of the largest magnitude
// in its region (sign kept), so that a strong weight never disappears.
hintonblock hinton_weights(const feedforward& net, weightblock block, int maxrows, int maxcols);
hintonblock hinton_weights(const netactivations& net, weightblock block, int maxrows, int maxcols);

// The same in two steps, for a pane that redraws one shape many times: the
// cells of a block between layers gap and gap + 1 (of senders and
// receivers neurons, in a network of layers), their regions and neurons
// but not their values; then the values, from the block's weights as
// netactivations keeps them ((senders + 1) x receivers, a sender's weights
// one after the other, the bias's last).
hintonblock hinton_cells(int gap, int senders, int receivers, int layers, int maxrows,
                         int maxcols);
void fill_cells(hintonblock& b, const double* weights);

// The side of a weight's square as a share of the cell: its area is in
// proportion to the magnitude; 0 when largest is 0.
double hinton_side(double weight, double largest);

// The diagram in a pane of width x height pixels whose first top pixels
// hold its titles: every block side by side, input -> hidden on the left,
// each sender a column (the bias last) and each receiver a row, in square
// cells of one size; a block too large for cells of smallest_cell pixels
// is cut into regions (hinton_weights).
struct hintonlayout {
    static constexpr double smallest_cell = 3.0; // pixels
    static constexpr double largest_cell = 36.0;
    static constexpr double margin = 4.0; // around the blocks
    static constexpr double gap = 12.0;   // between them

    double cell = 0.0;               // a cell's side, pixels
    double top = 0.0;                // every block's top edge
    std::vector<hintonblock> blocks; // by weightblock (gap), none without a network
    std::vector<double> left;        // each block's left edge

    // A cell of a block: row (a sender, drawn as a column) and col (a
    // receiver, drawn as a row).
    struct hit {
        weightblock block;
        int row;
        int col;
    };
    // The cell under the point (x, y), if any.
    std::optional<hit> at(double x, double y) const;
    // A block's width and height in pixels.
    double width_of(weightblock b) const;
    double height_of(weightblock b) const;
};

hintonlayout hinton_layout(const feedforward& net, double width, double height, double top);
hintonlayout hinton_layout(const netactivations& net, double width, double height, double top);

// The same in two steps: the cells of a network of these layer sizes (3 or
// more, none empty; else no blocks), then their values from net, which has
// those sizes.
hintonlayout hinton_cells(const std::vector<int>& sizes, double width, double height, double top);
void fill_cells(hintonlayout& l, const netactivations& net);

// What a cell holds, for the user: "input 3 -> hidden 7: -0.8123", the
// bias as "bias"; a cell of a region says which weight it shows, "(largest
// of inputs 1-4 -> hidden 7)". Of several hidden layers each neuron has its
// layer's number: "hidden 2.4 -> output 1". Arrows and dashes in UTF-8.
std::string hinton_tip(const hintonblock& b, weightblock block, int row, int col);
