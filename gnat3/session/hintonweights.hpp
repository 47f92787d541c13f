#pragma once

#include <cstdint>
#include <vector>

class backpropnet;

// The two weight blocks of a backpropnet for a Hinton diagram.
enum class weightblock {
    inputhidden, // rows: the input neurons in order, then the offset neuron (bias)
    hiddenoutput // rows: the hidden neurons in order, then the offset neuron (bias)
};

struct hintonblock {
    int rows = 0;               // sending neurons (or groups of them)
    int cols = 0;               // receiving neurons (or groups of them)
    std::vector<double> values; // rows x cols, row after row
    double largest = 0.0;       // the largest magnitude among values

    double at(int row, int col) const { return values[static_cast<std::size_t>(row * cols + col)]; }
};

// A block's weights, at most maxrows x maxcols cells: a larger block is cut
// into even regions and each cell holds the weight of the largest magnitude
// in its region (sign kept), so that a strong weight never disappears.
hintonblock hinton_weights(const backpropnet& net, weightblock block, int maxrows, int maxcols);

// The side of a weight's square as a share of the cell: its area is in
// proportion to the magnitude; 0 when largest is 0.
double hinton_side(double weight, double largest);
