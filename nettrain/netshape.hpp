#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A network to build as the command line gives it: the shape "64-32-16-10"
// (input, 1 to 8 hidden layers, output) and a transfer function per layer
// after the input.

// The most numbers a shape holds: the input, 8 hidden layers, the output.
inline constexpr std::size_t most_shape_numbers = 10;

// The sizes of a network to build, input first.
struct netshape {
    std::vector<std::int16_t> sizes;
};

// What a network argument reads as: no shape at all (a file name), a shape,
// or a shape's look with numbers or a layer count out of range (error says
// why, for the usage line).
struct shapetext {
    std::optional<netshape> shape;
    std::string error;
};

// Whole numbers joined by hyphens, two or more of them, are meant as a shape;
// anything else names a file.
shapetext read_shape(const std::string& text);

// "64-32-16-10".
std::string shape_text(const netshape& shape);

// An option's comma-separated list, empty items kept: "petal,3", "relu,relu,softmax".
std::vector<std::string> comma_list(const std::string& text);

// The transfer numbers for a shape's layers after the input from --transfer's
// comma list: a name of layered_transfer_table per layer, or two names of
// which the first goes to every hidden layer and the second to the output.
// softmax only for the output layer, and only of two or more neurons. Empty
// when the list is good; else the usage line's message.
std::string read_transfer_list(const std::string& list, const netshape& shape,
                               std::vector<std::uint8_t>& transfers);

// The transfer numbers when --transfer is not given: the hidden layers'
// default and the output's, softmax with --softmax.
std::vector<std::uint8_t> default_transfers(const netshape& shape, bool softmax);

// Whether a softmax output layer can serve the shape; else the message.
std::string check_softmax(const netshape& shape);
