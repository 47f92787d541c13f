/*
 * Reads the network argument and the --transfer option. read_shape turns whole numbers joined by
 * hyphens into a netshape or a range error, and takes anything else as a file name.
 * read_transfer_list maps comma-separated names onto indices of layered_transfer_table, one per
 * layer after the input, and default_transfers builds that vector when no list is given. Shapes
 * from read_shape hold three to most_shape_numbers sizes, each 1 to most_layer_neurons.
 */
#include "netshape.hpp"

#include <charconv>

#include "core/transfer.hpp"
#include "textfiles/numformat.hpp"
#include "training/newnetwork.hpp"

namespace {

// The numbers of "2-8-8-1", none when text is not whole numbers joined by
// single hyphens. A number too long to read counts as out of range.
std::optional<std::vector<long>> hyphened_numbers(std::string_view text)
{
    std::vector<long> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (;;) {
        // Each number must start with a digit, so "", "-2-3", "2--3", "+2-3" and a trailing hyphen
        // as in "2-" all read as no shape.
        if (at == end || *at < '0' || *at > '9') return std::nullopt;
        long n = 0;
        const auto [next, ec] = std::from_chars(at, end, n);
        // A number from_chars cannot hold is stored as most_layer_neurons + 1, so read_shape
        // reports it as out of range rather than taking it as a file name.
        numbers.push_back(ec == std::errc() ? n : most_layer_neurons + 1L);
        at = next;
        while (at != end && *at >= '0' && *at <= '9')
            ++at;
        if (at == end) return numbers;
        if (*at != '-') return std::nullopt;
        ++at;
    }
}

std::optional<std::uint8_t> layered_signal(std::string_view name)
{
    for (std::size_t n = 0; n < layered_transfer_table.size(); ++n)
        if (layered_transfer_table[n].name == name) return static_cast<std::uint8_t>(n);
    return std::nullopt;
}

// "linear, arctangent, ... and softmax".
std::string transfer_names()
{
    std::string names;
    for (std::size_t n = 0; n < layered_transfer_table.size(); ++n) {
        // Puts " and " before the last name and ", " before the others: three names give "a, b and
        // c".
        if (n > 0) names += n + 1 == layered_transfer_table.size() ? " and " : ", ";
        names += layered_transfer_table[n].name;
    }
    return names;
}

} // namespace

std::vector<std::string> comma_list(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t from = 0;
    for (;;) {
        const auto comma = text.find(',', from);
        // Empty items are kept: "relu,,softmax" gives three items with an empty middle one, and ""
        // gives one empty item. When comma is npos, substr takes the rest.
        names.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) return names;
        from = comma + 1;
    }
}

shapetext read_shape(const std::string& text)
{
    shapetext read;
    const auto numbers = hyphened_numbers(text);
    // Fewer than two numbers, or text that is not numbers and hyphens, means a file name: "7" and
    // "net.ann" leave both shape and error empty.
    if (!numbers || numbers->size() < 2) return read; // a file's name
    // Two numbers look like a shape but leave no hidden layer, so "2-1" is an error, as is a list
    // longer than most_shape_numbers.
    if (numbers->size() < 3 || numbers->size() > most_shape_numbers) {
        read.error = "a network has 1 to " + format_int(long(most_shape_numbers - 2), 0) +
                     " hidden layers, so '" + text + "' is no network shape";
        return read;
    }
    netshape shape;
    for (const long n : *numbers) {
        if (n < 1 || n > most_layer_neurons) {
            read.error = "a layer holds 1 to " + format_int(most_layer_neurons, 0) +
                         " neurons, so '" + text + "' is no network shape";
            return read;
        }
        // The range check above keeps this cast to int16_t from losing digits.
        shape.sizes.push_back(static_cast<std::int16_t>(n));
    }
    read.shape = std::move(shape);
    return read;
}

std::string shape_text(const netshape& shape) { return sizes_text(shape.sizes); }

std::string check_softmax(const netshape& shape)
{
    if (shape.sizes.back() >= 2) return {};
    return "a softmax output layer needs 2 or more outputs, so not '" + shape_text(shape) + "'";
}

std::string read_transfer_list(const std::string& list, const netshape& shape,
                               std::vector<std::uint8_t>& transfers)
{
    const std::vector<std::string> names = comma_list(list);
    const std::size_t layers = shape.sizes.size() - 1; // after the input
    // Either one name per layer or exactly two is accepted; with a single hidden layer both forms
    // are two names, hence the shorter message.
    if (names.size() != layers && names.size() != 2)
        return "--transfer needs " +
               (layers == 2 ? std::string("two names, HIDDEN,OUTPUT,")
                            : format_int(long(layers), 0) +
                                  " names (one per layer after the input) or two (HIDDEN,OUTPUT)") +
               " for '" + shape_text(shape) + "', not '" + list + "'";
    std::vector<std::uint8_t> given;
    for (const std::string& name : names) {
        const auto n = layered_signal(name);
        if (!n)
            return "--transfer knows " + transfer_names() + ", not '" + name + "' (in '" + list +
                   "')";
        given.push_back(*n);
    }
    // Two names for deeper networks: the first for every hidden layer.
    if (given.size() != layers) given.insert(given.begin(), layers - 2, given.front());
    // k + 1 < layers stops before the output layer; k counts hidden layers from 0 and the message
    // numbers them from 1.
    for (std::size_t k = 0; k + 1 < layers; ++k)
        if (given[k] == softmax_signal)
            return "--transfer gives softmax to hidden layer " + format_int(long(k + 1), 0) +
                   ", but softmax is for the output layer only";
    if (given.back() == softmax_signal)
        if (std::string why = check_softmax(shape); !why.empty()) return why;
    // transfers is assigned only when the whole list is good; on any error it is left as it was.
    transfers = std::move(given);
    return {};
}

std::vector<std::uint8_t> default_transfers(const netshape& shape, bool softmax)
{
    // Every layer after the input starts as default_hidden_signal, and then the last entry is set
    // for the output.
    std::vector<std::uint8_t> transfers(shape.sizes.size() - 1, default_hidden_signal);
    transfers.back() = softmax ? softmax_signal : default_output_signal;
    return transfers;
}
