/*
 * Reads a network's layer sizes and its transfer numbers for each layer after the input. It
 * applies new transfer numbers in one of two ways: in place on a backpropnet whose two numbers
 * signalfunction accepts, or by building a layerednet of the same sizes and copying each weight
 * and last change into it. The caller's pointer is replaced only after the new network has been
 * built, found usable and filled. Any earlier failure returns false and leaves the old network
 * held.
 */
#include "session/layertransfers.hpp"

#include <new>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "core/neterror.hpp"

std::vector<std::int16_t> network_sizes(const feedforward& net)
{
    std::vector<std::int16_t> sizes;
    for (int l = 0; l < net.layer_count(); ++l)
        sizes.push_back(net.layer_size(l));
    return sizes;
}

std::vector<std::uint8_t> network_transfers(const feedforward& net)
{
    std::vector<std::uint8_t> transfers;
    for (int l = 1; l < net.layer_count(); ++l)
        transfers.push_back(net.layer_signal(l));
    return transfers;
}

bool set_network_transfers(std::unique_ptr<feedforward>& net,
                           std::span<const std::uint8_t> transfers)
{
    // There must be exactly one number per layer after the input; a null network is refused as
    // well.
    if (!net || transfers.size() != static_cast<std::size_t>(net->layer_count() - 1)) return false;
    // When either number is unknown to signalfunction, control falls through, and the backpropnet
    // is rebuilt as a layerednet.
    if (auto* three = dynamic_cast<backpropnet*>(net.get());
        three && signalfunction(false, transfers[0]) && signalfunction(false, transfers[1])) {
        three->setfieldsignal(three->hiddenfield, transfers[0]);
        three->setfieldsignal(three->outfield, transfers[1]);
        return true;
    }
    // A layered network's transfer numbers are fixed when it is built: build
    // it again around the same weights.
    const std::vector<std::int16_t> sizes = network_sizes(*net);
    // The constructor may set neterror. The earlier value is put back afterwards, and failure is
    // judged by usable() instead.
    const std::int16_t earlier = neterror;
    std::unique_ptr<layerednet> layered;
    try {
        layered = std::make_unique<layerednet>(sizes, transfers, net->learnrate, net->momentum);
    } catch (const std::bad_alloc&) {
        return false;
    }
    neterror = earlier;
    if (!layered->usable()) return false;
    // Gap g copies (sizes[g] + 1) x sizes[g + 1] values; row i == sizes[g] is the offset neuron.
    // For sizes {2,3,1}, gap 0 copies 3 x 3 = 9 values and gap 1 copies 4 x 1 = 4.
    for (int g = 0; g + 1 < net->layer_count(); ++g) {
        const int to = sizes[static_cast<std::size_t>(g) + 1];
        std::span<double> weights = layered->weights(g), changes = layered->lastchange(g);
        for (int i = 0; i <= sizes[static_cast<std::size_t>(g)]; ++i)
            for (int j = 0; j < to; ++j) {
                // Row-major: with to = 3, sender 1 to receiver 2 lands at 1 * 3 + 2 = 5.
                const auto at = static_cast<std::size_t>(i) * static_cast<std::size_t>(to) +
                                static_cast<std::size_t>(j);
                weights[at] = net->weight_at(g, i, j);
                changes[at] = net->change_at(g, i, j);
            }
    }
    // The old network is destroyed only here, after every value has been read from it.
    net = std::move(layered);
    return true;
}
