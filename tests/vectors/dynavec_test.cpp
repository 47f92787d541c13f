/*
 * These tests check dynavec, a vector of doubles indexed from 1. It is created full of zeros with
 * limit equal to count. A bad index records code 2 for get, which returns 0.0, and code 1 for put,
 * which changes nothing. Codes stay in vecerror until cleared, and a later success does not reset
 * them.
 */
#include <gtest/gtest.h>

#include "support/clean_error_codes.hpp"
#include "vectors/dynavec.hpp"
#include "vectors/vecerror.hpp"

namespace {

class Vectors : public clean_error_codes {};

TEST_F(Vectors, NewVectorHoldsZerosWithLimitEqualToCount)
{
    dynavec v(3, 1);
    EXPECT_EQ(v.count(), 3);
    EXPECT_EQ(v.limit(), 3);
    EXPECT_EQ(v.delta(), 1);
    for (std::int16_t i = 1; i <= 3; ++i)
        EXPECT_EQ(v.get(i), 0.0);
    EXPECT_EQ(vecerror, 0);
}

TEST_F(Vectors, EmptyVectorRejectsEveryIndex)
{
    // A size of 0 or below makes an empty vector, so even index 1 is out of range.
    for (std::int16_t n : {0, -4}) {
        dynavec v(n, 1);
        EXPECT_EQ(v.count(), 0);
        EXPECT_EQ(v.limit(), 0);
        v.get(1);
        EXPECT_EQ(vecerror, 2);
        v.put(1, 5.0);
        EXPECT_EQ(vecerror, 1);
    }
}

struct vecindexcase {
    std::int16_t index;
    bool put;
    int code;
};

class VectorIndex : public Vectors, public ::testing::WithParamInterface<vecindexcase> {};

TEST_P(VectorIndex, BadIndexRecordsItsCodeAndChangesNothing)
{
    const auto [index, put, code] = GetParam();
    dynavec v(3, 1);
    v.put(1, 1.0);
    v.put(2, 2.0);
    v.put(3, 3.0);
    if (put)
        v.put(index, 9.0);
    else
        EXPECT_EQ(v.get(index), 0.0);
    EXPECT_EQ(vecerror, code);
    EXPECT_EQ(v.count(), 3);
    EXPECT_EQ(v.get(1), 1.0);
    EXPECT_EQ(v.get(3), 3.0);
}

INSTANTIATE_TEST_SUITE_P(Indexes, VectorIndex,
                         ::testing::Values(vecindexcase{0, false, 2}, vecindexcase{4, false, 2},
                                           vecindexcase{-1, false, 2}, vecindexcase{0, true, 1},
                                           vecindexcase{4, true, 1},
                                           vecindexcase{-32768, true, 1}));

TEST_F(Vectors, SuccessDoesNotClearAnEarlierCode)
{
    dynavec v(2, 1);
    v.get(7);
    v.put(1, 4.0);
    // The put and get succeed, yet the code 2 left by get(7) remains.
    EXPECT_EQ(v.get(1), 4.0);
    EXPECT_EQ(vecerror, 2);
}

} // namespace
