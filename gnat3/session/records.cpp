/*
 * Converts between the dialogs' transfer check states and transfer numbers, and between netspec's
 * hiddencount and deeper slots and plain lists of layer sizes.
 */
#include "session/records.hpp"

#include <array>

#include "core/transfer.hpp"

namespace {

// The radio buttons of each group, in order.
constexpr std::array<std::uint8_t, 3> numbers = {tanh_signal, sigmoid_signal, linear_signal};

} // namespace

std::pair<std::uint8_t, std::uint8_t> transfer_numbers(const transferchoice& choice)
{
    // For example, the choice {1,0,0, 0,0,0} gives hidden tanh, and output tanh too, since the
    // output group has no check and starts from the hidden number.
    std::uint8_t hidden = sigmoid_signal; // a group without a check keeps the network's own
    for (std::size_t k = 0; k < 3; ++k)
        if (choice[k] == 1) hidden = numbers[k];
    std::uint8_t output = hidden;
    for (std::size_t k = 0; k < 3; ++k)
        if (choice[3 + k] == 1) output = numbers[k];
    return {hidden, output};
}

transferchoice transfer_choice(std::uint8_t hidden, std::uint8_t output)
{
    transferchoice choice{};
    for (std::size_t k = 0; k < 3; ++k) {
        // A number that is none of tanh, sigmoid or linear leaves its group with no check at all.
        choice[k] = numbers[k] == hidden ? 1 : 0;
        choice[3 + k] = numbers[k] == output ? 1 : 0;
    }
    return choice;
}

std::vector<std::int16_t> hidden_sizes(const netspec& record)
{
    std::vector<std::int16_t> sizes{static_cast<std::int16_t>(record.hiddencount)};
    for (std::int32_t n : record.deeper) {
        // The first 0 ends the hidden layers, so any sizes after it are ignored.
        if (n == 0) break;
        sizes.push_back(static_cast<std::int16_t>(n));
    }
    return sizes;
}

std::vector<std::int16_t> layer_sizes(const netspec& record)
{
    std::vector<std::int16_t> sizes{static_cast<std::int16_t>(record.incount)};
    for (std::int16_t n : hidden_sizes(record))
        sizes.push_back(n);
    sizes.push_back(static_cast<std::int16_t>(record.outcount));
    return sizes;
}

void set_hidden_sizes(netspec& record, std::span<const std::int16_t> hidden)
{
    record.hiddencount = hidden.empty() ? 0 : hidden[0];
    record.deeper = {};
    // The k <= deeper.size() bound stops at 8 hidden sizes in all. An empty span sets hiddencount
    // to 0 and leaves deeper all 0.
    for (std::size_t k = 1; k < hidden.size() && k <= record.deeper.size(); ++k)
        record.deeper[k - 1] = hidden[k];
}
