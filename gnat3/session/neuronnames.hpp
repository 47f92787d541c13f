#pragma once

#include <string>

// The neurons as the panes name them to the user. Layers by number: 0
// inputs, 1 hidden, 2 outputs; neurons 0-based within their layer, and
// k == count stands for the layer's offset neuron, the bias.

// "input 3", "hidden 1", "bias".
std::string neuron_name(int layer, int k, int count);

// Neurons first .. last of a layer: "inputs 1-4" (an en dash), "hidden 5",
// "inputs 3-4 and bias".
std::string neurons_name(int layer, int first, int last, int count);
