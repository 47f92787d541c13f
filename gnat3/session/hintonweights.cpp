#include "session/hintonweights.hpp"

#include <algorithm>
#include <cmath>

#include "backprop/backpropnet.hpp"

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
    const dynamat& w = *net.weights;
    for (int r = 0; r < allrows; ++r) {
        const int sender = r < sendcount ? sendfirst + r : offset;
        // The bias row keeps a row of its own whenever rows are grouped.
        const int cellrow =
            r < sendcount ? (b.rows == allrows ? r : r * (b.rows - 1) / sendcount) : b.rows - 1;
        for (int c = 0; c < receivecount; ++c) {
            const double v = w.get(static_cast<std::int16_t>(sender),
                                   static_cast<std::int16_t>(receivefirst + c));
            double& cell =
                b.values[static_cast<std::size_t>(cellrow * b.cols + c * b.cols / receivecount)];
            if (std::fabs(v) > std::fabs(cell)) cell = v;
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
