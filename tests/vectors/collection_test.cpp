/*
 * These tests check basic_collection and the owning collection. The limit is clamped to 0..16380,
 * a full collection grows by its delta only up to that cap, and a delta of 0 cannot grow. Removal
 * and insertion keep order without shrinking the limit, and an owning collection destroys items it
 * still holds or frees, while an item taken out with remove_at is handed to the caller. at()
 * counts from 0.
 */
#include <gtest/gtest.h>

#include "vectors/collection.hpp"

namespace {

struct limitcase {
    int requested;
    int expected;
};

class CollectionLimit : public ::testing::TestWithParam<limitcase> {};

TEST_P(CollectionLimit, CreationClampsTheLimit)
{
    const auto [requested, expected] = GetParam();
    basic_collection<int> c(static_cast<std::int16_t>(requested), 1);
    // For example, a request of 16381 gives 16380, and -5 gives 0.
    EXPECT_EQ(c.limit(), expected);
    EXPECT_EQ(c.count(), 0);
    EXPECT_EQ(c.delta(), 1);
}

INSTANTIATE_TEST_SUITE_P(Limits, CollectionLimit,
                         ::testing::Values(limitcase{0, 0}, limitcase{-5, 0}, limitcase{7, 7},
                                           limitcase{16380, 16380}, limitcase{16381, 16380},
                                           limitcase{32767, 16380}));

TEST(Collection, AppendToAFullCollectionGrowsByDelta)
{
    // With limit 2 and delta 3, the third append grows the limit to 2 + 3 = 5.
    basic_collection<int> c(2, 3);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(c.append(k));
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.limit(), 5);
    EXPECT_EQ(c.at(0), 0);
    EXPECT_EQ(c.at(2), 2);
}

TEST(Collection, ZeroDeltaCannotGrowAndChangesNothing)
{
    basic_collection<int> c(1, 0);
    ASSERT_TRUE(c.append(1));
    EXPECT_FALSE(c.append(2));
    EXPECT_EQ(c.count(), 1);
    EXPECT_EQ(c.limit(), 1);
}

TEST(Collection, NeverHoldsMoreThanTheCap)
{
    // Growth by 5 from 16379 would reach 16384 but stops at 16380, so the 16381st append fails.
    basic_collection<int> c(16379, 5);
    ASSERT_TRUE(c.append(0));
    for (int k = 1; k < 16379; ++k)
        c.append(k);
    EXPECT_TRUE(c.append(16379));
    EXPECT_EQ(c.limit(), 16380);
    EXPECT_FALSE(c.append(16380));
    EXPECT_EQ(c.count(), 16380);
}

TEST(Collection, IndexofRemoveAndInsertKeepOrder)
{
    int a = 1, b = 2, d = 3;
    basic_collection<int*> c(3, 1);
    c.append(&a);
    c.append(&b);
    c.append(&a);
    // indexof gives the first match. After index 0 is removed, the second &a moves from 2 to 1.
    EXPECT_EQ(c.indexof(&a), 0);
    EXPECT_EQ(c.indexof(&d), -1);
    EXPECT_EQ(c.remove_at(0), &a);
    EXPECT_EQ(c.indexof(&a), 1);
    c.insert(0, &d);
    EXPECT_EQ(c.at(0), &d);
    EXPECT_EQ(c.at(1), &b);
    EXPECT_EQ(c.limit(), 3); // removal never shrinks
}

TEST(Collection, OwningCollectionDisposesItsItems)
{
    struct counted : object {
        explicit counted(int& n) : alive(n) { ++alive; }
        ~counted() override { --alive; }
        int& alive;
    };
    int alive = 0;
    {
        collection c(2, 1);
        c.append(std::make_unique<counted>(alive));
        c.append(std::make_unique<counted>(alive));
        EXPECT_EQ(alive, 2);
        c.free_at(0);
        EXPECT_EQ(alive, 1);
        // remove_at hands the item to the caller, so it stays alive until kept leaves the block.
        std::unique_ptr<object> kept = c.remove_at(0);
        EXPECT_EQ(c.count(), 0);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
