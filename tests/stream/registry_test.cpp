/*
 * Checks the global type registry: start-up of the vector unit registers four types in a fixed
 * order, each found both by number and by class, and later registrations refuse number zero and
 * any clash of number or class.
 */
#include "stream/registry.hpp"

#include <typeindex>

#include "streamtest.hpp"
#include "vectors/collection.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"
#include "vectors/realitem.hpp"

namespace {

using registrytest = streamtest;

// A class the registry has not seen, with the load and store pair register_type is given, so fresh
// numbers can be tried.
class another : public object {
public:
    static std::unique_ptr<another> load(objstream&) { return std::make_unique<another>(); }
    void store(objstream&) const {}
};

TEST_F(registrytest, VectorUnitRegistersItsFourTypesInOrder)
{
    init_vectors(); // a second start-up changes nothing
    const auto types = registered_types();
    ASSERT_EQ(types.size(), 4u);
    const struct {
        std::int16_t number;
        std::type_index cls;
        bool writable;
    } expected[] = {
        {11500, typeid(realitem), true},
        {50, typeid(collection), false},
        {11501, typeid(dynavec), true},
        {11502, typeid(dynamat), true},
    };
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(types[k].number, expected[k].number);
        EXPECT_EQ(types[k].cls, expected[k].cls);
        // A null store marks a type that can be read but never written; collection is the one
        // expected that way.
        EXPECT_EQ(types[k].store != nullptr, expected[k].writable);
        EXPECT_EQ(find_type(expected[k].number), &types[k]);
        EXPECT_EQ(find_type(expected[k].cls), &types[k]);
    }
}

TEST_F(registrytest, RefusesNumberZeroAndEveryClash)
{
    EXPECT_FALSE(register_type<another>(0));
    EXPECT_FALSE(register_type<another>(11500)); // number of realitem
    EXPECT_FALSE(register_type<dynavec>(11600)); // dynavec has 11501
    // Registering the exact pair already present succeeds, but the final size of five shows it
    // adds no second entry.
    EXPECT_TRUE(register_type<dynavec>(11501));
    EXPECT_TRUE(register_type<another>(11600));
    EXPECT_EQ(find_type(std::int16_t{11600})->cls, std::type_index(typeid(another)));
    EXPECT_EQ(registered_types().size(), 5u);
    EXPECT_EQ(find_type(std::int16_t{0}), nullptr);
}

} // namespace
