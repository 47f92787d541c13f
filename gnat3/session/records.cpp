#include "session/records.hpp"

#include <array>

#include "core/transfer.hpp"

std::pair<std::uint8_t, std::uint8_t> transfer_numbers(const transferchoice& choice)
{
    // The radio buttons of each group, in order.
    constexpr std::array<std::uint8_t, 3> numbers = {tanh_signal, sigmoid_signal, linear_signal};
    std::uint8_t hidden = sigmoid_signal; // a group without a check keeps the network's own
    for (std::size_t k = 0; k < 3; ++k)
        if (choice[k] == 1) hidden = numbers[k];
    std::uint8_t output = hidden;
    for (std::size_t k = 0; k < 3; ++k)
        if (choice[3 + k] == 1) output = numbers[k];
    return {hidden, output};
}
