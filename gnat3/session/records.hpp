#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "training/newnetwork.hpp"

// The transfer records of the parameter dialogs. A dialog's fields read and
// write their slots in field order, each slot as wide as its field says, so
// the member order and widths below are part of the dialogs' contract.

// New's sizes. The hidden layers are hiddencount (the first) and then those
// of deeper up to its first 0: one hidden layer leaves deeper all 0. New's
// hidden field fills hiddencount and deeper as one slot.
struct netspec {
    std::int32_t incount = 2;
    std::int32_t outcount = 1;
    std::int32_t hiddencount = 2;
    std::array<std::int32_t, 7> deeper{};
};

// The hidden layers' sizes of the record, and every layer's (input first).
std::vector<std::int16_t> hidden_sizes(const netspec& record);
std::vector<std::int16_t> layer_sizes(const netspec& record);
// Sets the hidden layers (1 to 8 sizes; more are dropped).
void set_hidden_sizes(netspec& record, std::span<const std::int16_t> hidden);

struct trainparams {
    double learnrate = default_learnrate;
    double momentum = default_momentum;
    double epochsize = 0.0; // edited and kept, used nowhere
    double maxerror = default_maxerror;
    std::int32_t maxiterations = default_maxiterations;
};

// Check states (1 checked, 0 not): hidden tanh, sigmoid, linear, then output
// tanh, sigmoid, linear. Hidden sigmoid and output linear at start.
using transferchoice = std::array<std::int16_t, 6>;
inline constexpr transferchoice initialtransferchoice = {0, 1, 0, 0, 0, 1};

static_assert(offsetof(netspec, hiddencount) == 8 && offsetof(netspec, deeper) == 12 &&
              sizeof(netspec) == 40);
static_assert(offsetof(trainparams, maxiterations) == 32);
static_assert(sizeof(transferchoice) == 12);

// The transfer numbers (hidden, output) that a transfer choice stands for:
// tanh 2, sigmoid 5, linear 0; a later checked state in a group overrides an
// earlier one, and the output number starts from the hidden one.
std::pair<std::uint8_t, std::uint8_t> transfer_numbers(const transferchoice& choice);
// The choice that checks these transfer numbers (tanh, sigmoid or linear).
transferchoice transfer_choice(std::uint8_t hidden, std::uint8_t output);
