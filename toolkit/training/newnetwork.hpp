#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/transfer.hpp"

class backpropnet;
class feedforward;

// A new network and the parameters a run takes when nobody sets others: the
// same in every program, so that the same seed gives the same network and
// the same run whichever program made it.

// Learning rate and momentum of a run (the Parameters dialog's first values).
inline constexpr double default_learnrate = 0.5;
inline constexpr double default_momentum = 0.8;
inline constexpr double default_maxerror = 0.1;
inline constexpr std::int32_t default_maxiterations = 20000;
// The most each may be (the Parameters dialog's bounds; each may be 0), and
// the most epochs a run waits for a better check network.
inline constexpr double most_learnrate = 100.0;
inline constexpr double most_momentum = 100.0;
inline constexpr double most_maxerror = 10.0;
inline constexpr std::int32_t most_maxiterations = 100000;
inline constexpr std::int32_t most_patience = 100000;

// The neurons a layer of a new network may have: 1 to 999, New's range.
inline constexpr std::int16_t most_layer_neurons = 999;

// The transfer functions a new network's hidden and output layers may take
// (those of the Set transfer dialog), and those they start with.
inline constexpr std::array<std::uint8_t, 3> new_network_signals = {tanh_signal, sigmoid_signal,
                                                                    linear_signal};
inline constexpr std::uint8_t default_hidden_signal = sigmoid_signal;
inline constexpr std::uint8_t default_output_signal = linear_signal;

// A network of the sizes given as New builds it: learning rate and momentum
// 0.5 until a run applies its own, every weight shaken by up to 0.1 from the
// toolkit's generator, sigmoid neurons until the caller sets the transfer
// functions. None when it could not be built (neterror says why).
std::unique_ptr<backpropnet> make_new_network(std::int16_t ninput, std::int16_t nhidden,
                                              std::int16_t noutput);

// A network of these sizes (input, 1 to 8 hidden layers, output) with a
// transfer number per layer after the input, as New builds it: a backpropnet
// where one can be (one hidden layer, numbers of the three-layer table), a
// layerednet otherwise. Both draw their weights alike, so that the same seed
// gives the same network whichever it is. None when it could not be built
// (neterror says why: 4 for sizes or numbers out of range).
std::unique_ptr<feedforward> make_new_network(std::span<const std::int16_t> sizes,
                                              std::span<const std::uint8_t> transfers);

// Layer sizes as a shape is written, "64-32-16-10", or with another
// separator ("64 32 16", as New's hidden field takes them).
std::string sizes_text(std::span<const std::int16_t> sizes, char separator = '-');
