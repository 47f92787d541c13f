#include "training/newnetwork.hpp"

#include <new>

#include "backprop/backpropnet.hpp"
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
    if (neterror != 0) return nullptr;
    net->shake(new_shake);
    return net;
}
