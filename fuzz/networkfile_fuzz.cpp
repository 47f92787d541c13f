// Feeds arbitrary bytes to the network file reader, the way read_network_file
// reads a file, and checks what it accepts: a network that writes back to the
// same number of bytes, reads back from them to the same bytes again, and can
// be run and trained. A crash, a sanitizer report or a trap here is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/startup.hpp"
#include "core/random.hpp"
#include "networkfiles/networkfile.hpp"
#include "stream/memstream.hpp"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

std::vector<std::uint8_t> recordof(const backpropnet& net)
{
    memstream out;
    out.writeobject(&net);
    check(out.status() == stream_ok);
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    init_toolkit();
    seed_random(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    memstream s(std::vector<std::uint8_t>(data, data + size));
    const networkfile_read r = read_network(s);
    if (r.network == nullptr) {
        check(!r.reason.empty());
        return 0;
    }
    check(r.reason.empty());
    backpropnet& net = *r.network;
    check(net.has_standard_shape());

    // The same layout, byte for byte except for a stored limit above the
    // collection cap, which reads as the cap; from then on nothing changes.
    const std::vector<std::uint8_t> first = recordof(net);
    check(first.size() == size);
    memstream again(first);
    const networkfile_read back = read_network(again);
    check(back.network != nullptr);
    check(recordof(*back.network) == first);

    // Run and learn index by the stored counts: they must hold.
    dynavec input(net.ninput);
    for (std::int16_t k = 1; k <= net.ninput; ++k)
        input.put(k, data[static_cast<std::size_t>(k) % size] / 128.0 - 1.0);
    net.run(input);
    dynavec error(net.noutput);
    for (std::int16_t k = 1; k <= net.noutput; ++k)
        error.put(k,
                  0.5 - net.neuron_at(static_cast<std::int16_t>(net.firstoutput() + k - 1)).output);
    net.learn(error);
    net.shake(0.1);
    net.run(input);
    return 0;
}
