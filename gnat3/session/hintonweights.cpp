#include "session/hintonweights.hpp"

#include <algorithm>
#include <cmath>

#include "backprop/backpropnet.hpp"
#include "session/neuronnames.hpp"
#include "textfiles/numformat.hpp"

hintonblock hinton_weights(const backpropnet& net, weightblock block, int maxrows, int maxcols)
{
    hintonblock b;
    if (!net.weights || net.ninput < 1) return b;
    // Neuron numbers (1-based) of the sending rows and receiving columns.
    const bool first = block == weightblock::inputhidden;
    const int sendfirst = first ? 1 : net.firsthidden();
    const int sendcount = first ? net.ninput : net.nhidden;
    const int receivefirst = first ? net.firsthidden() : net.firstoutput();
    const int receivecount = first ? net.nhidden : net.noutput;
    const int offset = net.ninput + net.nhidden + net.noutput + 1;
    const int allrows = sendcount + 1;
    b.rows = std::clamp(maxrows, 1, allrows);
    b.cols = std::clamp(maxcols, 1, receivecount);
    b.values.assign(static_cast<std::size_t>(b.rows * b.cols), 0.0);
    b.senders = sendcount;
    b.receivers = receivecount;
    b.from.assign(b.values.size(), -1);
    b.to.assign(b.values.size(), -1);
    b.rowfirst.assign(static_cast<std::size_t>(b.rows), allrows);
    b.rowlast.assign(static_cast<std::size_t>(b.rows), -1);
    b.colfirst.assign(static_cast<std::size_t>(b.cols), receivecount);
    b.collast.assign(static_cast<std::size_t>(b.cols), -1);
    const dynamat& w = *net.weights;
    for (int r = 0; r < allrows; ++r) {
        const int sender = r < sendcount ? sendfirst + r : offset;
        // The bias row keeps a row of its own whenever rows are grouped.
        const int cellrow =
            r < sendcount ? (b.rows == allrows ? r : r * (b.rows - 1) / sendcount) : b.rows - 1;
        const auto row = static_cast<std::size_t>(cellrow);
        b.rowfirst[row] = std::min(b.rowfirst[row], r);
        b.rowlast[row] = std::max(b.rowlast[row], r);
        for (int c = 0; c < receivecount; ++c) {
            const double v = w.get(static_cast<std::int16_t>(sender),
                                   static_cast<std::int16_t>(receivefirst + c));
            const int cellcol = c * b.cols / receivecount;
            const std::size_t k = b.cell(cellrow, cellcol);
            if (r == 0) {
                const auto col = static_cast<std::size_t>(cellcol);
                b.colfirst[col] = std::min(b.colfirst[col], c);
                b.collast[col] = std::max(b.collast[col], c);
            }
            // The first weight of a region, then any larger one.
            if (b.from[k] < 0 || std::fabs(v) > std::fabs(b.values[k])) {
                b.values[k] = v;
                b.from[k] = r;
                b.to[k] = c;
            }
        }
    }
    for (double v : b.values)
        b.largest = std::max(b.largest, std::fabs(v));
    return b;
}

double hinton_side(double weight, double largest)
{
    if (!(largest > 0.0)) return 0.0;
    return std::sqrt(std::min(std::fabs(weight) / largest, 1.0));
}

std::optional<hintonlayout::hit> hintonlayout::at(double x, double y) const
{
    for (const weightblock which : {weightblock::inputhidden, weightblock::hiddenoutput}) {
        const hintonblock& b = blocks[static_cast<int>(which)];
        const double x0 = left[static_cast<int>(which)];
        if (b.rows == 0 || cell <= 0.0) continue;
        if (x < x0 || x >= x0 + width_of(which) || y < top || y >= top + height_of(which)) continue;
        const int row = std::min(static_cast<int>((x - x0) / cell), b.rows - 1);
        const int col = std::min(static_cast<int>((y - top) / cell), b.cols - 1);
        return hit{which, row, col};
    }
    return std::nullopt;
}

double hintonlayout::width_of(weightblock b) const
{
    return blocks[static_cast<int>(b)].rows * cell;
}

double hintonlayout::height_of(weightblock b) const
{
    return blocks[static_cast<int>(b)].cols * cell;
}

hintonlayout hinton_layout(const backpropnet& net, double width, double height, double top)
{
    hintonlayout l;
    l.top = top;
    if (!net.weights || net.ninput < 1) return l;
    // Columns: the senders of both blocks with their bias; rows: the
    // receivers of the higher block.
    const int cols = (net.ninput + 1) + (net.nhidden + 1);
    const int rows = std::max<int>(net.nhidden, net.noutput);
    const double w = width - hintonlayout::gap - 2 * hintonlayout::margin;
    const double h = height - top - hintonlayout::margin;
    l.cell = std::min({w / cols, h / rows, hintonlayout::largest_cell});
    l.cell = std::max(l.cell, hintonlayout::smallest_cell);
    // Grouped where a cell would be smaller than smallest_cell.
    const auto fit = [&l](double space) { return std::max(1, static_cast<int>(space / l.cell)); };
    const double share = double(net.ninput + 1) / cols;
    l.blocks[0] = hinton_weights(net, weightblock::inputhidden, fit(w * share), fit(h));
    l.blocks[1] = hinton_weights(net, weightblock::hiddenoutput, fit(w * (1 - share)), fit(h));
    l.left[0] = hintonlayout::margin;
    l.left[1] = l.left[0] + l.blocks[0].rows * l.cell + hintonlayout::gap;
    return l;
}

std::string hinton_tip(const hintonblock& b, weightblock block, int row, int col)
{
    const int sending = block == weightblock::inputhidden ? 0 : 1;
    const int receiving = sending + 1;
    const std::size_t k = b.cell(row, col);
    std::string tip = neuron_name(sending, b.from[k], b.senders) + " \u2192 " +
                      neuron_name(receiving, b.to[k], b.receivers) + ": " +
                      format_real(b.values[k], 0, 4);
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    if (b.rowfirst[r] != b.rowlast[r] || b.colfirst[c] != b.collast[c])
        tip += " (largest of " + neurons_name(sending, b.rowfirst[r], b.rowlast[r], b.senders) +
               " \u2192 " + neurons_name(receiving, b.colfirst[c], b.collast[c], b.receivers) + ")";
    return tip;
}
