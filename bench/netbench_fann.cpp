#include "netbench_fann.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace netbench {

// FANN numbers its neurons layer by layer, each layer's bias neuron after its
// own neurons, and every bias neuron stands for our offset neuron.
fann_ptr makefann(const shape& s, const backpropnet& ours)
{
    fann_ptr ann(fann_create_standard(3, static_cast<unsigned>(s.nin),
                                      static_cast<unsigned>(s.nhid),
                                      static_cast<unsigned>(s.nout)));
    if (!ann) return nullptr;
    fann* a = ann.get();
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

    const int n = ours.count();
    const int first[3] = {1, ours.firsthidden(), ours.firstoutput()};
    unsigned layers[3];
    unsigned biases[3];
    fann_get_layer_array(a, layers);
    fann_get_bias_array(a, biases);
    std::vector<int> oursof; // FANN's neuron number -> ours (1-based)
    for (int l = 0; l < 3; ++l) {
        for (unsigned k = 0; k < layers[l]; ++k)
            oursof.push_back(first[l] + static_cast<int>(k));
        for (unsigned b = 0; b < biases[l]; ++b)
            oursof.push_back(n);
    }

    std::vector<fann_connection> links(fann_get_total_connections(a));
    fann_get_connection_array(a, links.data());
    for (fann_connection& c : links) {
        const int i = oursof.at(c.from_neuron);
        const int j = oursof.at(c.to_neuron);
        c.weight = ours.weights->row(static_cast<std::int16_t>(i)).data()[j - 1];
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
                         name(s).c_str());
            return nullptr;
        }
    return ann;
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
