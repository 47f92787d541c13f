#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"
#include "vectors/vecerror.hpp"

namespace {

// A fresh registry before and after: what a program has before its start-up.
class toolkitstartup : public ::testing::Test {
protected:
    void SetUp() override { reset_registry(); }
    void TearDown() override
    {
        reset_registry();
        neterror = 0;
        vecerror = 0;
    }
};

// The three units' start-ups in their order: the vector unit's types, then
// the core's, then the network's, and both error codes cleared.
TEST_F(toolkitstartup, StartsEveryUnitInOrder)
{
    neterror = 12;
    vecerror = 2;
    init_toolkit();
    std::vector<std::int16_t> numbers;
    for (const streamtype& t : registered_types())
        numbers.push_back(t.number);
    EXPECT_EQ(numbers,
              (std::vector<std::int16_t>{realitem_number, collection_number, dynavec_number,
                                         dynamat_number, neuron_number, neuralnet_number,
                                         backpropnet_number, layerednet_number}));
    EXPECT_EQ(neterror, 0);
    EXPECT_EQ(vecerror, 0);
}

} // namespace
