#pragma once

#include <string>
#include <vector>

#include "training/resultstable.hpp"

class netactivations;

// The plane of two inputs that the decision map covers.
struct inputrange {
    double xlow = 0.0, xhigh = 1.0; // the first input
    double ylow = 0.0, yhigh = 1.0; // the second input

    bool operator==(const inputrange&) const = default;
};

// The range of the patterns' first two inputs with a margin of margin_share
// of each side's span around it (of 1 where all values are equal); 0 .. 1
// without patterns.
inputrange range_of(const std::vector<resultstable::row>& patterns, double margin_share = 0.1);

// The patterns of a data file as the results would hold them: inputs and,
// where a line has them, desired outputs. Line 1 is the title and line 2 the
// parameters; a later line of fewer than ninput numbers is left out. None
// when the file cannot be read or is not a regular file; read a line at a
// time, no further than a line too long or the patterns a matrix holds.
std::vector<resultstable::row> read_patterns(const std::string& path, int ninput, int noutput);

// The names the map's legend gives classes 1 .. noutput: the pattern file's
// names where it gives one per output, else "class 1", "class 2", ...
std::vector<std::string> legend_labels(int noutput, const std::vector<std::string>& names);

// The network's answer over a side x side grid of the plane: for one-of-N
// outputs (two or more) the class chosen (1-based: the largest output, the
// first of equals), for a single output its value. Row 0 is the top of the
// plane (the second input at its highest), as an image is laid out; each
// cell holds the answer at its centre.
class decisiongrid {
public:
    decisiongrid() = default;
    decisiongrid(const netactivations& net, const inputrange& range, int side);
    // The grid's cells and their inputs, without answers yet: a pane makes
    // them once per plane and fills them at each drawing.
    decisiongrid(const inputrange& range, int side);
    // The answers of net, of two inputs.
    void fill(const netactivations& net);

    bool empty() const { return side_ == 0; }
    int side() const { return side_; }
    const inputrange& range() const { return range_; }
    // Two or more outputs: at() is a class number.
    bool classes() const { return noutput_ > 1; }
    int noutput() const { return noutput_; }
    double at(int col, int row) const
    {
        return cells_[static_cast<std::size_t>(row * side_ + col)];
    }

    // The inputs at a cell's centre.
    double x_of(int col) const;
    double y_of(int row) const;

private:
    int side_ = 0;
    int noutput_ = 0;
    inputrange range_;
    std::vector<double> cells_;
    std::vector<double> xs_, ys_; // the inputs at the columns' and the rows' centres
    std::vector<double> hidden_, out_; // the pass's layers, kept from one filling to the next
};
