#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// New's hidden layers as the user types them: 1 to 8 numbers of neurons, 1 to
// 999 each, separated by blanks or commas ("30", "64 32 16", "64, 32"). One
// number is the three-layer network of old; more make a deeper one.
inline constexpr std::size_t most_hidden_layers = 8;

struct hiddenlist {
    std::vector<std::int16_t> sizes; // empty when refused
    std::string error;               // why, as the dialog's message says it
};

// The sizes, or the message that refuses the text, naming the field as the
// dialog's range messages do ("Hidden layer: Number must be between 1 and
// 999"; "Hidden layer 2: ..." for the second of several).
hiddenlist parse_hidden_list(std::string_view text);

// The sizes as the field shows them ("64 32 16") and a network's shape
// ("64-32-16-10") are sizes_text's (training/newnetwork.hpp).
