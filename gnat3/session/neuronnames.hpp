#pragma once

#include <string>

// The neurons as the panes name them to the user. Layers by number: 0 the
// inputs, then the hidden layers, the outputs last (2 in the three-layer
// network, whose layer count is the default); neurons 0-based within their
// layer, and k == count stands for the layer's offset neuron, the bias.
// Of several hidden layers each is named by its number, 1 the first.

// A layer as a heading: "input", "hidden" (the only one) or "hidden 2",
// "output".
std::string layer_title(int layer, int layers = 3);

// "input 3", "hidden 1", "bias"; with several hidden layers "hidden 2.4"
// (neuron 4 of hidden layer 2).
std::string neuron_name(int layer, int k, int count, int layers = 3);

// Neurons first .. last of a layer: "inputs 1-4" (an en dash), "hidden 5",
// "inputs 3-4 and bias", "hidden 2.1-2.8".
std::string neurons_name(int layer, int first, int last, int count, int layers = 3);
