#include "netbench_fann.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace netbench {

namespace {

// The training settings both sides share, and ours's transfer functions:
// logistic hidden layers, identity output.
void setup(fann* a)
{
    fann_set_training_algorithm(a, FANN_TRAIN_INCREMENTAL);
    fann_set_learning_rate(a, static_cast<float>(learning_rate));
    fann_set_learning_momentum(a, static_cast<float>(learning_momentum));
    // The plain difference desired - output, as ours takes it.
    fann_set_train_error_function(a, FANN_ERRORFUNC_LINEAR);
    // FANN's sigmoid is 1 / (1 + exp(-2 * steepness * x)).
    fann_set_activation_function_hidden(a, FANN_SIGMOID);
    fann_set_activation_steepness_hidden(a, 0.5);
    fann_set_activation_function_output(a, FANN_LINEAR);
    fann_set_activation_steepness_output(a, 1.0);
}

// FANN numbers its neurons layer by layer, each layer's bias neuron after
// its own neurons. Gives each connection the weight that weight(l, i, j)
// gives (from neuron i of layer l, i = the layer's size for its bias, to
// neuron j of layer l + 1); false when FANN's network is not so laid out.
template <class Weight> bool copyweights(fann* a, const std::string& shapename, Weight weight)
{
    const unsigned nlayers = fann_get_num_layers(a);
    std::vector<unsigned> layers(nlayers), biases(nlayers);
    fann_get_layer_array(a, layers.data());
    fann_get_bias_array(a, biases.data());
    struct place {
        int layer, k;
    };
    std::vector<place> placeof; // FANN's neuron number -> layer and place
    for (unsigned l = 0; l < nlayers; ++l) {
        for (unsigned k = 0; k < layers[l] + biases[l]; ++k)
            placeof.push_back({static_cast<int>(l), static_cast<int>(k)});
    }

    std::vector<fann_connection> links(fann_get_total_connections(a));
    fann_get_connection_array(a, links.data());
    for (fann_connection& c : links) {
        const place i = placeof.at(c.from_neuron);
        const place j = placeof.at(c.to_neuron);
        if (j.layer != i.layer + 1) return false;
        c.weight = weight(i.layer, i.k, j.k);
    }
    // fann_set_weight_array searches for every connection (quadratic in their
    // number): write the weights in place instead, in the order of the
    // connection array, and read them back to prove that this order is FANN's.
    for (std::size_t k = 0; k < links.size(); ++k)
        a->weights[k] = links[k].weight;
    std::vector<fann_connection> check(links.size());
    fann_get_connection_array(a, check.data());
    for (std::size_t k = 0; k < links.size(); ++k)
        if (check[k].from_neuron != links[k].from_neuron ||
            check[k].to_neuron != links[k].to_neuron || check[k].weight != links[k].weight) {
            std::fprintf(stderr, "netbench: %s: FANN's weights are not in connection order\n",
                         shapename.c_str());
            return false;
        }
    return true;
}

} // namespace

// Every bias neuron of FANN stands for our offset neuron.
fann_ptr makefann(const shape& s, const backpropnet& ours)
{
    fann_ptr ann(fann_create_standard(3, static_cast<unsigned>(s.nin),
                                      static_cast<unsigned>(s.nhid),
                                      static_cast<unsigned>(s.nout)));
    if (!ann) return nullptr;
    setup(ann.get());
    const int sizes[3] = {s.nin, s.nhid, s.nout};
    const bool copied = copyweights(ann.get(), name(s), [&](int l, int i, int j) {
        return ours.weight_at(l, i < sizes[l] ? i : sizes[l], j);
    });
    return copied ? std::move(ann) : nullptr;
}

fann_ptr makefann(const layeredshape& s, const layerednet& ours)
{
    std::vector<unsigned> sizes(s.sizes, s.sizes + s.count);
    fann_ptr ann(fann_create_standard_array(static_cast<unsigned>(s.count), sizes.data()));
    if (!ann) return nullptr;
    setup(ann.get());
    const bool copied = copyweights(ann.get(), name(s), [&](int l, int i, int j) {
        return ours.weight_at(l, std::min(i, s.sizes[l]), j);
    });
    return copied ? std::move(ann) : nullptr;
}

double trainfann(fann* ann, std::vector<pattern>& patterns, long count)
{
    const auto start = clock_type::now();
    for (long p = 0; p < count; ++p) {
        pattern& x = patterns[static_cast<std::size_t>(p) % patterns.size()];
        fann_train(ann, x.input.data(), x.desired.data());
    }
    return seconds_since(start);
}

errorreport errorsoffann(fann* ann, std::vector<pattern>& patterns)
{
    errorreport r;
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        const double* y = fann_run(ann, patterns[k].input.data());
        for (std::size_t o = 0; o < patterns[k].desired.size(); ++o) {
            const double e = patterns[k].desired[o] - y[o];
            r.mse += e * e;
            if (k == 0) r.first.push_back(y[o]);
        }
    }
    r.mse /= static_cast<double>(patterns.size() * patterns[0].desired.size());
    return r;
}

} // namespace netbench
