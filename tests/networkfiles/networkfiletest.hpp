#pragma once

#include <memory>

#include "backprop/backpropnet.hpp"
#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "stream/memstream.hpp"
#include "stream/streamtest.hpp"
#include "vectors/vecerror.hpp"

// A fresh temporary folder and the whole toolkit started, as in a program.
class networkfiletest : public filestreamtest {
protected:
    void SetUp() override
    {
        filestreamtest::SetUp();
        init_toolkit(); // the vector unit a second time: no change
        seed_random(20240601);
        neterror = 0;
        vecerror = 0;
    }
    void TearDown() override
    {
        neterror = 0;
        vecerror = 0;
        filestreamtest::TearDown();
    }
};

inline bytevector recordof(const object& obj)
{
    memstream s;
    s.writeobject(&obj);
    EXPECT_EQ(s.status(), stream_ok);
    return s.bytes();
}

inline dynavec vectorof(std::initializer_list<double> values)
{
    dynavec v(static_cast<std::int16_t>(values.size()));
    std::int16_t k = 1;
    for (const double x : values)
        v.put(k++, x);
    return v;
}

// Pattern p (0-based) of a network's size: inputs and desired outputs that
// differ from pattern to pattern and from neuron to neuron.
inline dynavec patterninput(const backpropnet& net, int p)
{
    dynavec v(net.ninput);
    for (std::int16_t k = 1; k <= net.ninput; ++k)
        v.put(k, ((p * 7 + k * 3) % 11) / 10.0 - 0.5);
    return v;
}

// desired - output of each output neuron, as the programs form it.
inline dynavec patternerror(const backpropnet& net, int p)
{
    dynavec e(net.noutput);
    for (std::int16_t k = 1; k <= net.noutput; ++k) {
        const double desired = (p + k) % 2 == 0 ? 0.9 : 0.1;
        e.put(k,
              desired - net.neuron_at(static_cast<std::int16_t>(net.firstoutput() + k - 1)).output);
    }
    return e;
}

// A network shaken and trained for a few patterns, so that weights,
// lastchange and every neuron value hold something of their own.
inline std::unique_ptr<backpropnet> trainednet(std::int16_t ni, std::int16_t nh, std::int16_t no)
{
    auto net = std::make_unique<backpropnet>(ni, nh, no, 0.35, 0.8);
    net->shake(0.5);
    for (int p = 0; p < 4; ++p) {
        net->run(patterninput(*net, p));
        net->learn(patternerror(*net, p));
    }
    return net;
}
