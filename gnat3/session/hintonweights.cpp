/*
 * Turns a network's weights into Hinton-diagram blocks, one per gap between adjacent layers, in
 * two steps. hinton_cells fixes a shape: each sender (bias last) gets a row and each receiver a
 * column, grouped into regions when there are more than the cells allowed, and the layout picks
 * one cell size and a left edge per block. fill_cells then writes each cell's strongest weight
 * with its sender and receiver, so a pane can keep a shape and refill it at each drawing; at() and
 * hinton_tip map a point back to a cell and name it.
 */
#include "session/hintonweights.hpp"

#include <algorithm>
#include <cmath>

#include "backprop/backpropnet.hpp"
#include "backprop/feedforward.hpp"
#include "session/netactivations.hpp"
#include "session/neuronnames.hpp"
#include "textfiles/numformat.hpp"

bool has_weights(const feedforward& net)
{
    // A three-layer backpropnet needs its weight array and at least one input; any other network
    // needs three or more layers, none empty.
    if (const auto* three = dynamic_cast<const backpropnet*>(&net))
        return three->weights && three->ninput >= 1;
    if (net.layer_count() < 3) return false;
    for (int l = 0; l < net.layer_count(); ++l)
        if (net.layer_size(l) < 1) return false;
    return true;
}

hintonblock hinton_cells(int gap, int senders, int receivers, int layers, int maxrows,
                         int maxcols)
{
    hintonblock b;
    if (senders < 1 || receivers < 1) return b;
    const int allrows = senders + 1;
    b.rows = std::clamp(maxrows, 1, allrows);
    b.cols = std::clamp(maxcols, 1, receivers);
    b.values.assign(static_cast<std::size_t>(b.rows * b.cols), 0.0);
    b.senders = senders;
    b.receivers = receivers;
    b.gap = gap;
    b.layers = layers;
    b.from.assign(b.values.size(), -1);
    b.to.assign(b.values.size(), -1);
    // The first/last bounds start past either end, so the min and max below leave each row and
    // column with the first and last neuron mapped to it.
    b.rowfirst.assign(static_cast<std::size_t>(b.rows), allrows);
    b.rowlast.assign(static_cast<std::size_t>(b.rows), -1);
    b.colfirst.assign(static_cast<std::size_t>(b.cols), receivers);
    b.collast.assign(static_cast<std::size_t>(b.cols), -1);
    b.rowof.resize(static_cast<std::size_t>(allrows));
    b.colof.resize(static_cast<std::size_t>(receivers));
    for (int r = 0; r < allrows; ++r) {
        // The bias row keeps a row of its own whenever rows are grouped.
        const int cellrow =
            r < senders ? (b.rows == allrows ? r : r * (b.rows - 1) / senders) : b.rows - 1;
        const auto row = static_cast<std::size_t>(cellrow);
        b.rowof[static_cast<std::size_t>(r)] = cellrow;
        b.rowfirst[row] = std::min(b.rowfirst[row], r);
        b.rowlast[row] = std::max(b.rowlast[row], r);
    }
    for (int c = 0; c < receivers; ++c) {
        // Receivers spread evenly over the columns: 5 receivers in 2 columns map to 0,0,0,1,1.
        const int cellcol = c * b.cols / receivers;
        const auto col = static_cast<std::size_t>(cellcol);
        b.colof[static_cast<std::size_t>(c)] = cellcol;
        b.colfirst[col] = std::min(b.colfirst[col], c);
        b.collast[col] = std::max(b.collast[col], c);
    }
    return b;
}

void fill_cells(hintonblock& b, const double* weights)
{
    // Resetting from marks every cell unfilled, so the first weight reaching a cell always lands
    // and a refill replaces the previous drawing's values.
    std::fill(b.from.begin(), b.from.end(), -1);
    // The weights in the order they lie, senders (the bias last) one after
    // the other; in each region the first weight, then any larger one.
    for (int r = 0; r <= b.senders; ++r) {
        const double* row = weights + static_cast<std::ptrdiff_t>(r) * b.receivers;
        const std::size_t first = b.cell(b.rowof[static_cast<std::size_t>(r)], 0);
        for (int c = 0; c < b.receivers; ++c) {
            const double v = row[c];
            const std::size_t k = first + static_cast<std::size_t>(b.colof[static_cast<std::size_t>(c)]);
            // On equal magnitudes the earlier weight stays, so the cell keeps the first sender and
            // receiver of the tie.
            if (b.from[k] < 0 || std::fabs(v) > std::fabs(b.values[k])) {
                b.values[k] = v;
                b.from[k] = r;
                b.to[k] = c;
            }
        }
    }
    b.largest = 0.0;
    for (double v : b.values)
        b.largest = std::max(b.largest, std::fabs(v));
}

hintonblock hinton_weights(const netactivations& net, weightblock block, int maxrows, int maxcols)
{
    const int g = static_cast<int>(block);
    // An empty network, a negative gap or one past the last pair of layers gives an empty block
    // with no rows.
    if (net.empty() || g < 0 || g + 1 >= net.layer_count()) return {};
    hintonblock b = hinton_cells(g, net.layer_size(g), net.layer_size(g + 1), net.layer_count(),
                                 maxrows, maxcols);
    fill_cells(b, &net.weight(g, 0, 0));
    return b;
}

hintonblock hinton_weights(const feedforward& net, weightblock block, int maxrows, int maxcols)
{
    if (!has_weights(net)) return {};
    return hinton_weights(netactivations(net), block, maxrows, maxcols);
}

double hinton_side(double weight, double largest)
{
    // Written as a negated test so that a zero, negative or NaN largest gives 0 rather than a
    // division.
    if (!(largest > 0.0)) return 0.0;
    // The square root makes the area, not the side, follow the magnitude: a quarter of the largest
    // gets half the side.
    return std::sqrt(std::min(std::fabs(weight) / largest, 1.0));
}

std::optional<hintonlayout::hit> hintonlayout::at(double x, double y) const
{
    for (std::size_t g = 0; g < blocks.size(); ++g) {
        const weightblock which = block_of_gap(static_cast<int>(g));
        const hintonblock& b = blocks[g];
        const double x0 = left[g];
        if (b.rows == 0 || cell <= 0.0) continue;
        // Senders are drawn as columns, so x picks the row (sender) and y the column (receiver).
        if (x < x0 || x >= x0 + width_of(which) || y < top || y >= top + height_of(which)) continue;
        const int row = std::min(static_cast<int>((x - x0) / cell), b.rows - 1);
        const int col = std::min(static_cast<int>((y - top) / cell), b.cols - 1);
        return hit{which, row, col};
    }
    return std::nullopt;
}

double hintonlayout::width_of(weightblock b) const
{
    return blocks[static_cast<std::size_t>(b)].rows * cell;
}

double hintonlayout::height_of(weightblock b) const
{
    return blocks[static_cast<std::size_t>(b)].cols * cell;
}

hintonlayout hinton_cells(const std::vector<int>& sizes, double width, double height, double top)
{
    hintonlayout l;
    l.top = top;
    // Fewer than three layers or an empty layer leaves no blocks, only top.
    if (sizes.size() < 3 || std::ranges::any_of(sizes, [](int n) { return n < 1; })) return l;
    const int layers = static_cast<int>(sizes.size());
    const int gaps = layers - 1;
    const auto size = [&sizes](int k) { return sizes[static_cast<std::size_t>(k)]; };
    // Columns: the senders of every block with their bias; rows: the
    // receivers of the tallest block.
    int cols = 0, rows = 1;
    // For sizes 2, 3, 1 the columns are 3 + 4 = 7 and the rows max(3, 1) = 3.
    for (int g = 0; g < gaps; ++g) {
        cols += size(g) + 1;
        rows = std::max(rows, size(g + 1));
    }
    // The width less the gaps between blocks and a margin on each side; the height below the
    // titles less a bottom margin.
    const double w = width - (gaps - 1) * hintonlayout::gap - 2 * hintonlayout::margin;
    const double h = height - top - hintonlayout::margin;
    l.cell = std::min({w / cols, h / rows, hintonlayout::largest_cell});
    // smallest_cell wins over fitting, so in a large network fewer cells fit than neurons and
    // fit() groups them into regions.
    l.cell = std::max(l.cell, hintonlayout::smallest_cell);
    // Grouped where a cell would be smaller than smallest_cell.
    const auto fit = [&l](double space) { return std::max(1, static_cast<int>(space / l.cell)); };
    // Each block's share of the width by its columns, the last taking what
    // the others leave.
    double given = 0.0;
    double x = hintonlayout::margin;
    for (int g = 0; g < gaps; ++g) {
        // For sizes 2, 3, 1 block 0 takes 3/7 of the width and block 1 the remaining 4/7, so the
        // shares add up to the whole.
        const double share = g + 1 < gaps ? double(size(g) + 1) / cols : 1 - given;
        given += share;
        // The width limits a block's rows because senders are drawn as columns; the height limits
        // its columns.
        l.blocks.push_back(hinton_cells(g, size(g), size(g + 1), layers, fit(w * share), fit(h)));
        l.left.push_back(x);
        // The next block starts after this one's actual cells, which grouping can leave narrower
        // than its share.
        x += l.blocks.back().rows * l.cell + hintonlayout::gap;
    }
    return l;
}

void fill_cells(hintonlayout& l, const netactivations& net)
{
    for (std::size_t g = 0; g < l.blocks.size(); ++g)
        fill_cells(l.blocks[g], &net.weight(static_cast<int>(g), 0, 0));
}

hintonlayout hinton_layout(const netactivations& net, double width, double height, double top)
{
    hintonlayout l = hinton_cells(net.sizes(), width, height, top);
    fill_cells(l, net);
    return l;
}

hintonlayout hinton_layout(const feedforward& net, double width, double height, double top)
{
    if (!has_weights(net)) {
        hintonlayout l;
        l.top = top;
        return l;
    }
    return hinton_layout(netactivations(net), width, height, top);
}

std::string hinton_tip(const hintonblock& b, weightblock block, int row, int col)
{
    const int sending = static_cast<int>(block);
    const int receiving = sending + 1;
    const std::size_t k = b.cell(row, col);
    std::string tip = neuron_name(sending, b.from[k], b.senders, b.layers) + " \u2192 " +
                      neuron_name(receiving, b.to[k], b.receivers, b.layers) + ": " +
                      format_real(b.values[k], 0, 4);
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    // A cell standing for several senders or receivers also names the whole region whose largest
    // weight it shows.
    if (b.rowfirst[r] != b.rowlast[r] || b.colfirst[c] != b.collast[c])
        tip += " (largest of " +
               neurons_name(sending, b.rowfirst[r], b.rowlast[r], b.senders, b.layers) +
               " \u2192 " +
               neurons_name(receiving, b.colfirst[c], b.collast[c], b.receivers, b.layers) + ")";
    return tip;
}
