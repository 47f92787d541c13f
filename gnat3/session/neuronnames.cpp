#include "session/neuronnames.hpp"

namespace {

// A hidden layer of a network with several: its number goes before each
// neuron's.
bool numbered(int layer, int layers) { return layers > 3 && layer > 0 && layer < layers - 1; }

// The layer's word for one neuron and for several.
const char* one_word(int layer, int layers)
{
    return layer == 0 ? "input" : layer == layers - 1 ? "output" : "hidden";
}
const char* many_word(int layer, int layers)
{
    return layer == 0 ? "inputs" : layer == layers - 1 ? "outputs" : "hidden";
}

// Neuron k (0-based) as counted in its layer: "3", or "2.3" in hidden layer 2.
std::string number_of(int layer, int k, int layers)
{
    std::string n = std::to_string(k + 1);
    return numbered(layer, layers) ? std::to_string(layer) + '.' + n : n;
}

} // namespace

std::string layer_title(int layer, int layers)
{
    std::string title = one_word(layer, layers);
    if (numbered(layer, layers)) title += ' ' + std::to_string(layer);
    return title;
}

std::string neuron_name(int layer, int k, int count, int layers)
{
    if (k == count) return "bias";
    return std::string(one_word(layer, layers)) + ' ' + number_of(layer, k, layers);
}

std::string neurons_name(int layer, int first, int last, int count, int layers)
{
    if (first == last) return neuron_name(layer, first, count, layers);
    const bool bias = last == count;
    const int end = bias ? last - 1 : last;
    std::string name = neuron_name(layer, first, count, layers);
    if (first != end)
        name = std::string(many_word(layer, layers)) + ' ' + number_of(layer, first, layers) +
               "\u2013" + number_of(layer, end, layers);
    if (bias) name += " and bias";
    return name;
}
