// backpropnet seen as layers: input, hidden and output, numbered as its
// neurons are, for whatever trains or shows any feedforward network.

#include <algorithm>

#include "backprop/backpropnet.hpp"

namespace {

// Flattens the matrix row by row, rows 1 .. nrows, into `to`, replacing whatever it held. This is
// the order that save_learnt hands out.
void copy_out(const dynamat& m, std::vector<double>& to)
{
    to.clear();
    // The product is taken in size_t, so two large int16 counts cannot overflow before the
    // reserve.
    to.reserve(static_cast<std::size_t>(m.nrows()) * static_cast<std::size_t>(m.ncols()));
    for (std::int16_t i = 1; i <= m.nrows(); ++i) {
        const dynavec& row = m.row(i);
        to.insert(to.end(), row.data(), row.data() + row.count());
    }
}

// Fills rows in order from `from`. It stops before the first row that the remaining values cannot
// fill whole, leaving that row and later ones unchanged. Any surplus values are ignored.
void copy_in(const std::vector<double>& from, dynamat& m)
{
    auto at = from.begin();
    for (std::int16_t i = 1; i <= m.nrows(); ++i) {
        dynavec& row = m.row(i);
        if (from.end() - at < row.count()) return;
        std::copy_n(at, row.count(), row.data());
        at += row.count();
    }
}

} // namespace

std::int16_t backpropnet::layer_size(int layer) const
{
    // Layer 0 is the input, 1 the hidden, and any other number the output layer.
    return layer == 0 ? ninput : layer == 1 ? nhidden : noutput;
}

std::uint8_t backpropnet::layer_signal(int layer) const
{
    // The input layer, an empty network or an empty layer gives 0. Otherwise the layer's first
    // neuron stands for its transfer number.
    if (layer == 0 || count() == 0 || layer_size(layer) < 1) return 0;
    const int first = layer == 1 ? firsthidden() : firstoutput();
    return neuron_at(static_cast<std::int16_t>(first)).signal;
}

double backpropnet::square_weight(int i, int j) const
{
    if (!weights || i < 1 || j < 1 || i > weights->nrows() || j > weights->ncols()) return 0.0;
    // Rows are 1-based but a row's data is 0-based, hence j - 1.
    return weights->row(static_cast<std::int16_t>(i)).data()[j - 1];
}

namespace {

// The element of a square matrix of the network's numbering that holds the
// weight (gap, from, to): the offset neuron, numbered last, sends the bias.
// Null outside the matrix.
template <class Matrix>
auto square_element(const backpropnet& net, Matrix* m, int gap, int from, int to)
    -> decltype(m->row(1).data())
{
    // from equal to the layer size picks the offset neuron's row, count(). For example, with 2
    // inputs, gap 0 and from 1 give row 2, while from 2 gives row count().
    const int i = from == net.layer_size(gap) ? net.count()
                                              : (gap == 0 ? 1 : net.firsthidden()) + from;
    const int j = (gap == 0 ? net.firsthidden() : net.firstoutput()) + to;
    if (!m || i < 1 || j < 1 || i > m->nrows() || j > m->ncols()) return nullptr;
    return m->row(static_cast<std::int16_t>(i)).data() + (j - 1);
}

} // namespace

double backpropnet::weight_at(int gap, int from, int to) const
{
    const double* w = square_element(*this, static_cast<const dynamat*>(weights.get()), gap, from, to);
    return w ? *w : 0.0;
}

double backpropnet::change_at(int gap, int from, int to) const
{
    const double* c =
        square_element(*this, static_cast<const dynamat*>(lastchange.get()), gap, from, to);
    return c ? *c : 0.0;
}

void backpropnet::set_weight_at(int gap, int from, int to, double weight)
{
    // Out-of-range indices, or no weights matrix, write nothing.
    if (double* w = square_element(*this, weights.get(), gap, from, to)) *w = weight;
}

double backpropnet::output_of(int layer, int k) const
{
    const int first = layer == 0 ? 1 : layer == 1 ? firsthidden() : firstoutput();
    // k is 0-based within the layer, and out-of-range k gives 0.0.
    if (count() == 0 || k < 0 || k >= layer_size(layer)) return 0.0;
    return neuron_at(static_cast<std::int16_t>(first + k)).output;
}

double backpropnet::activation_of(int layer, int k) const
{
    const int first = layer == 0 ? 1 : layer == 1 ? firsthidden() : firstoutput();
    if (count() == 0 || k < 0 || k >= layer_size(layer)) return 0.0;
    return neuron_at(static_cast<std::int16_t>(first + k)).activation;
}

void backpropnet::save_learnt(std::vector<double>& w, std::vector<double>& c) const
{
    // When either matrix is absent, w and c are left as they were.
    if (!weights || !lastchange) return;
    copy_out(*weights, w);
    copy_out(*lastchange, c);
}

void backpropnet::restore_learnt(const std::vector<double>& w, const std::vector<double>& c)
{
    if (!weights || !lastchange) return;
    copy_in(w, *weights);
    copy_in(c, *lastchange);
}
