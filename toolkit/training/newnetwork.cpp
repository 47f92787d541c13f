/*
 * Builds freshly initialised networks. The three-size overload constructs a backpropnet with rate
 * and momentum 0.5 and shakes its weights by 0.1. The span overload reuses it for three layers
 * with two transfer numbers that signalfunction accepts, and otherwise builds a layerednet with
 * the same constants. Failures come back as nullptr with neterror set.
 */
#include "training/newnetwork.hpp"

#include <new>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "core/neterror.hpp"

namespace {

constexpr double new_rate = 0.5, new_momentum = 0.5;
constexpr double new_shake = 0.1;

} // namespace

std::unique_ptr<backpropnet> make_new_network(std::int16_t ninput, std::int16_t nhidden,
                                              std::int16_t noutput)
{
    std::unique_ptr<backpropnet> net;
    try {
        net = std::make_unique<backpropnet>(ninput, nhidden, noutput, new_rate, new_momentum);
    } catch (const std::bad_alloc&) {
        neterror = neterror_no_space;
        return nullptr;
    }
    // The constructor reports bad sizes through the global neterror rather than by throwing, so it
    // is checked after construction; it is not reset here.
    if (neterror != 0) return nullptr;
    net->shake(new_shake);
    return net;
}

std::unique_ptr<feedforward> make_new_network(std::span<const std::int16_t> sizes,
                                              std::span<const std::uint8_t> transfers)
{
    // Example: sizes {4, 8, 3} with two accepted transfer numbers take the backpropnet path; {4,
    // 8, 6, 3}, or a transfer number signalfunction rejects, goes to layerednet.
    const bool three = sizes.size() == 3 && transfers.size() == 2 &&
                       signalfunction(false, transfers[0]) != nullptr &&
                       signalfunction(false, transfers[1]) != nullptr;
    if (three) {
        std::unique_ptr<backpropnet> net = make_new_network(sizes[0], sizes[1], sizes[2]);
        if (!net) return nullptr;
        net->setfieldsignal(net->hiddenfield, transfers[0]);
        net->setfieldsignal(net->outfield, transfers[1]);
        return net;
    }
    std::unique_ptr<layerednet> net;
    try {
        net = std::make_unique<layerednet>(sizes, transfers, new_rate, new_momentum);
    } catch (const std::bad_alloc&) {
        neterror = neterror_no_space;
        return nullptr;
    }
    // layerednet reports its own failure through usable(), and an unusable net is not shaken.
    if (!net->usable()) return nullptr;
    net->shake(new_shake);
    return net;
}

std::string sizes_text(std::span<const std::int16_t> sizes, char separator)
{
    std::string text;
    for (const std::int16_t n : sizes) {
        // The separator goes only between items: {64, 32, 10} gives "64-32-10", and an empty span
        // gives "".
        if (!text.empty()) text += separator;
        text += std::to_string(n);
    }
    return text;
}
