#include "session/neuronnames.hpp"

namespace {

// Each layer's name for one neuron and for several.
struct layername {
    const char* one;
    const char* many;
};
constexpr layername layer_names[3] = {
    {"input", "inputs"}, {"hidden", "hidden"}, {"output", "outputs"}};

} // namespace

std::string neuron_name(int layer, int k, int count)
{
    if (k == count) return "bias";
    std::string name = layer_names[layer].one;
    name += ' ';
    name += std::to_string(k + 1);
    return name;
}

std::string neurons_name(int layer, int first, int last, int count)
{
    if (first == last) return neuron_name(layer, first, count);
    const bool bias = last == count;
    const int end = bias ? last - 1 : last;
    std::string name = neuron_name(layer, first, count);
    if (first != end) {
        name = layer_names[layer].many;
        name += ' ';
        name += std::to_string(first + 1);
        name += "\u2013";
        name += std::to_string(end + 1);
    }
    if (bias) name += " and bias";
    return name;
}
