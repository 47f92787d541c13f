#pragma once

// The layered network written out plainly, as literal_backprop.hpp writes
// the three-layer one: every neuron numbered as a backpropnet numbers them
// (input, hidden layers in order, output, offset N), one square N x N weight
// matrix with every weight outside the connection pattern cleared after each
// change of the whole matrix, and each step of the pass and the training step
// done neuron by neuron. layerednet keeps only the blocks between adjacent
// layers; it must end in exactly the state this gives, to the bit.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/elementary.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "vectors/dynavec.hpp"

namespace literal {

class layered {
public:
    // sizes: input, hidden layers, output; signals: every layer after the input.
    layered(const std::vector<int>& sizes, const std::vector<std::uint8_t>& signals, double rate,
            double mom)
        : learnrate(rate), momentum(mom)
    {
        first.push_back(1);
        for (std::size_t l = 0; l < sizes.size(); ++l) {
            for (int k = 0; k < sizes[l]; ++k)
                layer_of.push_back(static_cast<int>(l));
            first.push_back(first.back() + sizes[l]);
            signal.push_back(l == 0 ? linear_signal : signals[l - 1]);
        }
        n = first.back(); // the offset neuron
        layer_of.push_back(-1);
        w.assign(square(), 0.0);
        lastchange.assign(square(), 0.0);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (allowed(i, j)) at(w, i, j) = 0.01;
        activation.assign(static_cast<std::size_t>(n) + 1, 0.0);
        output.assign(static_cast<std::size_t>(n) + 1, 0.0);
        delta.assign(static_cast<std::size_t>(n) + 1, 0.0);
        output[static_cast<std::size_t>(n)] = 1.0;
    }

    int layers() const { return static_cast<int>(signal.size()); }
    int layer(int i) const { return layer_of[static_cast<std::size_t>(i - 1)]; }

    // Only adjacent layers are joined, and the offset neuron feeds every
    // layer but the input.
    bool allowed(int i, int j) const
    {
        if (j == n || layer(j) == 0) return false;
        return i == n || layer(i) + 1 == layer(j);
    }

    double& at(std::vector<double>& m, int i, int j)
    {
        return m[static_cast<std::size_t>(i) * static_cast<std::size_t>(n + 1) +
                 static_cast<std::size_t>(j)];
    }
    double weight(int i, int j) { return at(w, i, j); }
    double change(int i, int j) { return at(lastchange, i, j); }

    void mask()
    {
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (!allowed(i, j)) at(w, i, j) = 0.0;
    }

    void shake(double x)
    {
        const double a = (2.0 * x) / 1000.0;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                const int r = random_0_to_999();
                at(w, i, j) = at(w, i, j) + r * a - x;
            }
        mask();
    }

    void fire(int i, double x)
    {
        activation[static_cast<std::size_t>(i)] = x;
        output[static_cast<std::size_t>(i)] =
            layered_signalfunction(false, signal[static_cast<std::size_t>(layer(i))])(1.0 * x);
    }

    void run(const dynavec& input)
    {
        for (int i = 1; i < first[1]; ++i)
            fire(i, input.get(static_cast<std::int16_t>(i)));
        for (int l = 1; l < layers(); ++l)
            for (int d = first[static_cast<std::size_t>(l)];
                 d < first[static_cast<std::size_t>(l) + 1]; ++d) {
                double s = 0.0;
                for (int i = first[static_cast<std::size_t>(l) - 1];
                     i < first[static_cast<std::size_t>(l)]; ++i)
                    s = s + output[static_cast<std::size_t>(i)] * weight(i, d);
                s = s + output[static_cast<std::size_t>(n)] * weight(n, d);
                fire(d, s);
            }
        if (signal.back() == softmax_signal) softmax_outputs();
    }

    // The output layer's softmax as the textbook writes it: exp of each net
    // input less the largest, over their sum.
    void softmax_outputs()
    {
        const auto from = static_cast<std::size_t>(first[first.size() - 2]);
        const auto to = static_cast<std::size_t>(n);
        double largest = activation[from];
        for (std::size_t i = from; i < to; ++i)
            largest = std::max(largest, activation[i]);
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i)
            sum += elementary::exp(activation[i] - largest);
        for (std::size_t i = from; i < to; ++i)
            output[i] = elementary::exp(activation[i] - largest) / sum;
    }

    double slope(int i)
    {
        return layered_signalfunction(true, signal[static_cast<std::size_t>(layer(i))])(
            output[static_cast<std::size_t>(i)]);
    }

    void learn(const dynavec& errorvector)
    {
        const int out = layers() - 1;
        for (int o = first[static_cast<std::size_t>(out)]; o < n; ++o)
            delta[static_cast<std::size_t>(o)] =
                slope(o) * errorvector.get(static_cast<std::int16_t>(
                               o - first[static_cast<std::size_t>(out)] + 1));
        for (int l = out - 1; l >= 1; --l)
            for (int h = first[static_cast<std::size_t>(l)];
                 h < first[static_cast<std::size_t>(l) + 1]; ++h) {
                double s = 0.0;
                for (int o = first[static_cast<std::size_t>(l) + 1];
                     o < first[static_cast<std::size_t>(l) + 2]; ++o)
                    s = s + weight(h, o) * delta[static_cast<std::size_t>(o)];
                delta[static_cast<std::size_t>(h)] = slope(h) * s;
            }
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (allowed(i, j)) {
                    const double c = learnrate * delta[static_cast<std::size_t>(j)] *
                                         output[static_cast<std::size_t>(i)] +
                                     momentum * at(lastchange, i, j);
                    at(lastchange, i, j) = c;
                    at(w, i, j) = at(w, i, j) + c;
                }
    }

    double learnrate, momentum;
    int n = 0;              // neurons, the offset neuron last
    std::vector<int> first; // number of each layer's first neuron; first[K] = n
    std::vector<std::uint8_t> signal;
    std::vector<double> w, lastchange;             // (n + 1) x (n + 1), row and column 0 unused
    std::vector<double> activation, output, delta; // by neuron number

private:
    std::size_t square() const
    {
        return static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1);
    }
    std::vector<int> layer_of; // by neuron number - 1; -1 for the offset neuron
};

} // namespace literal
