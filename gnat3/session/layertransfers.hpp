#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "backprop/feedforward.hpp"

// A network's layers as New and Set transfer see them, whatever its kind.

// Every layer's size, input first.
std::vector<std::int16_t> network_sizes(const feedforward& net);
// The transfer number of every layer after the input (hidden layers, output).
std::vector<std::uint8_t> network_transfers(const feedforward& net);

// Gives the network these transfer numbers, one per layer after the input. A
// three-layer network takes numbers of its own table in place; any other
// choice (relu, softmax, a layered network) makes a layerednet of the same
// sizes, weights, last changes, rate and momentum in its stead. False, and
// the network unchanged, when the numbers do not fit it.
bool set_network_transfers(std::unique_ptr<feedforward>& net,
                           std::span<const std::uint8_t> transfers);
