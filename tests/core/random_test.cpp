#include "core/random.hpp"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "core/neterror.hpp"
#include "core/startup.hpp"

namespace {

std::vector<int> draws(int n)
{
    std::vector<int> values;
    for (int k = 0; k < n; ++k)
        values.push_back(random_0_to_999());
    return values;
}

TEST(Random, ASeedGivesItsOwnRepeatableSequence)
{
    seed_random(42);
    const std::vector<int> first = draws(50);
    seed_random(42);
    EXPECT_EQ(draws(50), first);
    seed_random(43);
    EXPECT_NE(draws(50), first);
}

TEST(Random, DrawsEveryValueFromZeroTo999AndNothingElse)
{
    seed_random(7);
    std::array<int, 1000> seen{};
    for (int k = 0; k < 200000; ++k) {
        const int r = random_0_to_999();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 999);
        ++seen[static_cast<std::size_t>(r)];
    }
    // 200 expected per value; a skewed mapping would leave values far off.
    for (int count : seen) {
        EXPECT_GT(count, 120);
        EXPECT_LT(count, 280);
    }
}

TEST(Random, BelowCoversItsRangeEvenlyAndDrawsNothingForOneValue)
{
    seed_random(11);
    for (const std::uint32_t n : {2u, 7u, 40000u}) {
        std::vector<int> seen(n);
        const int per_value = n < 100 ? 2000 : 3;
        for (std::uint32_t k = 0; k < n * static_cast<std::uint32_t>(per_value); ++k) {
            const std::uint32_t r = random_below(n);
            ASSERT_LT(r, n);
            ++seen[r];
        }
        if (n < 100)
            for (int count : seen) {
                EXPECT_GT(count, per_value * 8 / 10) << n;
                EXPECT_LT(count, per_value * 12 / 10) << n;
            }
    }
    // No draw for a range of one: the sequence goes on unchanged.
    seed_random(5);
    const std::vector<int> plain = draws(5);
    seed_random(5);
    EXPECT_EQ(random_below(1), 0u);
    EXPECT_EQ(random_below(0), 0u);
    EXPECT_EQ(draws(5), plain);
}

// A sequence kept aside while other draws take the generator goes on where
// it stood: the state read after 7 draws, put back after others, gives the
// draws 8 onwards of the plain sequence.
TEST(RandomState, PutBackGoesOnWithTheSameSequence)
{
    seed_random(11);
    const std::vector<int> plain = draws(20);
    seed_random(11);
    const std::vector<int> first = draws(7);
    const std::uint64_t kept = random_state();
    seed_random(99);
    const std::vector<int> other = draws(13);
    seed_random(kept);
    std::vector<int> rest = draws(13);
    std::vector<int> joined = first;
    joined.insert(joined.end(), rest.begin(), rest.end());
    EXPECT_EQ(joined, plain);
    EXPECT_NE(other, rest);
}

TEST(InitCore, ClearsNeterrorAndReseedsFromTheClock)
{
    seed_random(1);
    const std::vector<int> fixed = draws(20);
    neterror = 7;
    seed_random(1);
    init_core();
    EXPECT_EQ(neterror, 0);
    EXPECT_NE(draws(20), fixed);
}

} // namespace
