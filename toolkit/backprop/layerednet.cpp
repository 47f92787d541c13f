/*
 * Builds a layered network from its layer sizes and transfer numbers, draws its weights the way
 * backpropnet does, and reads and writes it on an object stream. The constructor checks the counts
 * with sizes_allowed, then allocates each layer's neuron vectors and each gap's weight and
 * last-change blocks; on any failure it leaves no layers, and usable() turns false. draw_square
 * walks backpropnet's N x N weight square, taking one random draw per cell, and passes only the
 * weights that exist here to shake and resetweights. load checks the header and the stream's
 * remaining length before it builds anything, then fills the blocks in the order store writes
 * them.
 */
#include "backprop/layerednet.hpp"

#include <algorithm>
#include <new>
#include <string>

#include "core/neterror.hpp"
#include "core/random.hpp"

namespace {

bool sizes_allowed(std::span<const std::int16_t> sizes, std::span<const std::uint8_t> signals)
{
    const auto k = static_cast<int>(sizes.size());
    if (k < layerednet::min_layers || k > layerednet::max_layers) return false;
    // There is one transfer number for each layer after the input, so signals is always one
    // shorter than sizes.
    if (signals.size() + 1 != sizes.size()) return false;
    for (const std::int16_t n : sizes)
        if (n < 1 || n > layerednet::max_layer_size) return false;
    for (const std::uint8_t n : signals)
        if (layered_signalfunction(false, n) == nullptr) return false;
    // Softmax is a layer's function over its outputs: the output layer's alone.
    return std::find(signals.begin(), signals.end() - 1, softmax_signal) == signals.end() - 1;
}

// Bytes of the weight and last-change blocks that these sizes give.
std::uint64_t block_bytes(std::span<const std::int16_t> sizes)
{
    std::uint64_t n = 0;
    for (std::size_t g = 0; g + 1 < sizes.size(); ++g)
        n += 2 * 8 * static_cast<std::uint64_t>(sizes[g] + 1) *
             static_cast<std::uint64_t>(sizes[g + 1]);
    return n;
}

} // namespace

layerednet::layerednet(std::span<const std::int16_t> sizes, std::span<const std::uint8_t> signals,
                       double rate, double mom)
{
    // These are set before the check, so a rejected network still keeps its rate and momentum.
    learnrate = rate;
    momentum = mom;
    if (!sizes_allowed(sizes, signals)) {
        neterror = neterror_addfield_range;
        return;
    }
    try {
        layers_.resize(sizes.size());
        for (std::size_t l = 0; l < sizes.size(); ++l) {
            layer& y = layers_[l];
            y.size = sizes[l];
            // The input layer takes no entry from signals and always passes its pattern through
            // linearly.
            y.signal = l == 0 ? linear_signal : signals[l - 1];
            y.transfer = layered_signalfunction(false, y.signal);
            y.derivative = layered_signalfunction(true, y.signal);
            const auto n = static_cast<std::size_t>(y.size);
            y.activation.assign(n, 0.0);
            y.output.assign(n, 0.0);
            y.delta.assign(n, 0.0);
            y.scaled.assign(n, 0.0);
        }
        gaps_.resize(sizes.size() - 1);
        for (std::size_t g = 0; g < gaps_.size(); ++g) {
            const auto n =
                static_cast<std::size_t>(sizes[g] + 1) * static_cast<std::size_t>(sizes[g + 1]);
            gaps_[g].weights.assign(n, 0.01);
            gaps_[g].lastchange.assign(n, 0.0);
        }
        // The extra eight doubles let sums() move its start forward to a cache-line boundary.
        sums_.assign(static_cast<std::size_t>(*std::max_element(sizes.begin(), sizes.end())) + 8,
                     0.0);
    } catch (const std::bad_alloc&) {
        // Everything is cleared so that usable() reports false and no half-built layer remains.
        layers_.clear();
        gaps_.clear();
        sums_.clear();
        neterror = neterror_no_space;
    }
}

int layerednet::neuron_count() const
{
    int n = 1; // the offset neuron
    for (const layer& y : layers_)
        n += y.size;
    return usable() ? n : 0;
}

template <class F> void layerednet::draw_square(F f)
{
    if (!usable()) return;
    const int k = layers();
    // first[l]: backpropnet's number of layer l's first neuron (1-based).
    std::vector<int> first(static_cast<std::size_t>(k) + 1, 1);
    // For sizes {2, 3, 1} this gives first = {1, 3, 6, 7}, and the offset neuron is n = 7.
    for (int l = 0; l < k; ++l)
        first[index(l + 1)] = first[index(l)] + size(l);
    const int n = neuron_count(); // the offset neuron is number n = first[k]

    for (int l = 0; l < k; ++l)
        for (int i = 0; i < size(l); ++i) {
            // Row first[l] + i: its weights go to layer l + 1 alone.
            const int lo = l + 1 < k ? first[index(l + 1)] : n + 1;
            const int hi = l + 1 < k ? first[index(l + 2)] - 1 : n;
            double* w = l + 1 < k ? gaps_[index(l)].weights.data() +
                                        static_cast<std::size_t>(i) * index(size(l + 1))
                                  : nullptr;
            // Every cell is drawn, even one with no weight, so the random sequence matches
            // backpropnet's N * N draws.
            for (int j = 1; j <= n; ++j) {
                const int r = random_0_to_999();
                if (j >= lo && j <= hi) f(w[j - lo], r);
            }
        }
    // The offset row: a weight to every neuron of layers 1 .. K - 1.
    int l = 1;
    for (int j = 1; j <= n; ++j) {
        const int r = random_0_to_999();
        // The offset row feeds neither the input layer nor itself.
        if (j < first[1] || j == n) continue;
        // j only increases, so l only moves forward to the layer that holds j. With {2, 3, 1}, j =
        // 3..5 gives l = 1 and j = 6 gives l = 2.
        while (j >= first[index(l + 1)])
            ++l;
        gap& g = gaps_[index(l - 1)];
        // This is the start of the offset row, the last row of the gap into layer l.
        const std::size_t row = static_cast<std::size_t>(size(l - 1)) * index(size(l));
        f(g.weights[row + index(j - first[index(l)])], r);
    }
}

void layerednet::shake(double x)
{
    // r = 0 gives -x and r = 999 gives x - a. With x = 0.5 that is -0.5 to 0.499 added to each
    // weight.
    const double a = (2.0 * x) / 1000.0;
    draw_square([a, x](double& w, int r) { w = w + r * a - x; });
}

void layerednet::resetweights()
{
    const double x = 0.5;
    const double step = (2.0 * x) / 1000.0;
    draw_square([step, x](double& w, int r) { w = r * step - x; });
}

double layerednet::square_weight(int i, int j) const
{
    const int n = neuron_count();
    if (i < 1 || j < 1 || i > n || j > n) return 0.0;
    // Layer and place (0-based) of neuron j; j = n is the offset neuron,
    // which receives nothing.
    auto place = [this](int m, int& l, int& k) {
        // This subtracts whole layer sizes from the 0-based number. With {2, 3, 1}, m = 4 gives l
        // = 1, k = 1, and m = 7 runs past every layer, so l = layers().
        for (l = 0, k = m - 1; l < layers() && k >= size(l); ++l)
            k -= size(l);
    };
    int li = 0, ki = 0, lj = 0, kj = 0;
    place(i, li, ki);
    place(j, lj, kj);
    // The input neurons and the offset neuron receive no weights.
    if (lj >= layers() || lj == 0) return 0.0;
    // The offset neuron's weight into layer lj is the last row of the gap below lj.
    if (li >= layers()) return weight_at(lj - 1, size(lj - 1), kj); // the offset neuron
    // Only adjacent layers have weights; any other pair reads 0.0.
    return li + 1 == lj ? weight_at(li, ki, kj) : 0.0;
}

void layerednet::save_learnt(std::vector<double>& weights, std::vector<double>& changes) const
{
    weights.clear();
    changes.clear();
    for (const gap& g : gaps_) {
        weights.insert(weights.end(), g.weights.begin(), g.weights.end());
        changes.insert(changes.end(), g.lastchange.begin(), g.lastchange.end());
    }
}

void layerednet::restore_learnt(const std::vector<double>& weights,
                                const std::vector<double>& changes)
{
    std::size_t total = 0;
    for (const gap& g : gaps_)
        total += g.weights.size();
    // A length that differs leaves every weight and change as it was.
    if (weights.size() != total || changes.size() != total) return;
    std::size_t at = 0;
    for (gap& g : gaps_) {
        std::copy_n(weights.begin() + static_cast<std::ptrdiff_t>(at), g.weights.size(),
                    g.weights.begin());
        std::copy_n(changes.begin() + static_cast<std::ptrdiff_t>(at), g.lastchange.size(),
                    g.lastchange.begin());
        at += g.weights.size();
    }
}

std::unique_ptr<layerednet> layerednet::load(objstream& s)
{
    const std::int16_t k = s.get_i16();
    if (!s.sound()) return nullptr;
    if (k < min_layers || k > max_layers) {
        s.mark_damaged("a layered network of " + std::to_string(k) + " layers");
        return nullptr;
    }
    std::vector<std::int16_t> sizes(index(k));
    for (std::int16_t& n : sizes)
        n = s.get_i16();
    std::vector<std::uint8_t> signals(index(k - 1));
    for (std::uint8_t& n : signals)
        n = s.get_u8();
    const double rate = s.get_f64();
    const double mom = s.get_f64();
    // The stream is checked before the values it read are trusted.
    if (!s.sound()) return nullptr;
    for (std::size_t l = 0; l < sizes.size(); ++l)
        if (sizes[l] < 1 || sizes[l] > max_layer_size) {
            s.mark_damaged("layer " + std::to_string(l) + " has " + std::to_string(sizes[l]) +
                           " neurons");
            return nullptr;
        }
    for (std::size_t l = 0; l < signals.size(); ++l) {
        if (layered_signalfunction(false, signals[l]) == nullptr) {
            s.mark_damaged("layer " + std::to_string(l + 1) + " has the unknown transfer number " +
                           std::to_string(signals[l]));
            return nullptr;
        }
        // Only the last entry, the output layer's, may be softmax.
        if (signals[l] == softmax_signal && l + 1 < signals.size()) {
            s.mark_damaged("hidden layer " + std::to_string(l + 1) + " is softmax");
            return nullptr;
        }
    }

    // A stream that cannot hold the blocks ends early before they take memory.
    if (s.remaining() < block_bytes(sizes)) {
        // The rest of the stream is read in 4096-byte pieces until its status leaves stream_ok, so
        // the failure comes from the stream ending and not from allocation.
        std::uint8_t rest[4096];
        while (s.status() == stream_ok)
            s.read(rest, sizeof rest);
        return nullptr;
    }
    auto net = std::make_unique<layerednet>(sizes, signals, rate, mom);
    // The counts were checked above, so a network that is not usable here failed for lack of
    // memory.
    if (!net->usable()) {
        s.mark_out_of_memory("not enough memory for the layered network");
        return nullptr;
    }
    // The blocks are filled per gap, weights before last changes, in the order store writes them.
    for (gap& g : net->gaps_) {
        for (double& w : g.weights)
            w = s.get_f64();
        for (double& c : g.lastchange)
            c = s.get_f64();
    }
    if (!s.sound()) return nullptr;
    return net;
}

void layerednet::store(objstream& s) const
{
    // The input layer's transfer number is not written; load supplies it again when it constructs
    // the network.
    s.put_i16(static_cast<std::int16_t>(layers()));
    for (const layer& y : layers_)
        s.put_i16(y.size);
    for (std::size_t l = 1; l < layers_.size(); ++l)
        s.put_u8(layers_[l].signal);
    s.put_f64(learnrate);
    s.put_f64(momentum);
    for (const gap& g : gaps_) {
        for (const double w : g.weights)
            s.put_f64(w);
        for (const double c : g.lastchange)
            s.put_f64(c);
    }
}
