/*
 * These tests check dynamat, a matrix of dynavec rows indexed from 1. A bad index records a code
 * in the shared vecerror and leaves the matrix unchanged. Codes 7, 8, 9 and 5 come from the
 * matrix's own checks, while a bad column in get or put reaches the row and records the vector's
 * code 2 or 1. Rows handed out by getrow are the matrix's own, so writes through either are seen
 * in both.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/clean_error_codes.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"
#include "vectors/vecerror.hpp"

namespace {

class Matrices : public clean_error_codes {};

struct matcase {
    const char* what;
    int code;
};

class MatrixIndex : public Matrices, public ::testing::WithParamInterface<matcase> {};

TEST_P(MatrixIndex, BadIndexOnThreeByTwoRecordsItsCode)
{
    dynamat m(3, 2);
    m.put(2, 2, 7.0);
    // A later success never clears a code, so the code is reset before the bad call.
    vecerror = 0;
    const std::string what = GetParam().what;
    dynavec* row = nullptr;
    if (what == "get(4,1)") m.get(4, 1);
    if (what == "get(0,1)") m.get(0, 1);
    if (what == "get(1,3)") m.get(1, 3);
    if (what == "put(0,1)") m.put(0, 1, 9.0);
    if (what == "put(1,0)") m.put(1, 0, 9.0);
    if (what == "getrow(4)") m.getrow(4, row);
    if (what == "getrow(0)") m.getrow(0, row);
    if (what == "deletecol(3)") m.deletecol(3);
    if (what == "deletecol(0)") m.deletecol(0);
    EXPECT_EQ(vecerror, GetParam().code);
    // A failed getrow leaves the row pointer as it was, here null.
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(m.nrows(), 3);
    EXPECT_EQ(m.ncols(), 2);
    EXPECT_EQ(m.get(2, 2), 7.0);
}

INSTANTIATE_TEST_SUITE_P(Indexes, MatrixIndex,
                         ::testing::Values(matcase{"get(4,1)", 7}, matcase{"get(0,1)", 7},
                                           matcase{"get(1,3)", 2}, matcase{"put(0,1)", 8},
                                           matcase{"put(1,0)", 1}, matcase{"getrow(4)", 9},
                                           matcase{"getrow(0)", 9}, matcase{"deletecol(3)", 5},
                                           matcase{"deletecol(0)", 5}));

TEST_F(Matrices, MatrixRowsHaveTheCreationLimits)
{
    dynamat m(3, 2);
    EXPECT_EQ(m.nrows(), 3);
    EXPECT_EQ(m.ncols(), 2);
    for (std::int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(m.row(i).count(), 2);
        // Each row's limit equals its count, 2, with a delta of 1.
        EXPECT_EQ(m.row(i).limit(), 2);
        EXPECT_EQ(m.row(i).delta(), 1);
    }
}

TEST_F(Matrices, WritingThroughARowIsSeenInTheMatrix)
{
    dynamat m(3, 2);
    dynavec* r = nullptr;
    m.getrow(2, r);
    ASSERT_NE(r, nullptr);
    r->put(1, 5.0);
    EXPECT_EQ(m.get(2, 1), 5.0);
    m.put(2, 2, 6.0);
    EXPECT_EQ(r->get(2), 6.0);
    EXPECT_EQ(vecerror, 0);
}

TEST_F(Matrices, DeletecolShiftsLaterColumnsAndKeepsRows)
{
    dynamat m(3, 2);
    for (std::int16_t i = 1; i <= 3; ++i) {
        m.put(i, 1, i * 10.0);
        m.put(i, 2, i * 10.0 + 1);
    }
    // Deleting column 1 shifts column 2 left, so row i holds i×10+1. Deleting the last column
    // leaves 3 empty rows, and a further delete records code 5.
    m.deletecol(1);
    EXPECT_EQ(m.ncols(), 1);
    EXPECT_EQ(m.nrows(), 3);
    for (std::int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(m.get(i, 1), i * 10.0 + 1);
        EXPECT_EQ(m.row(i).count(), 1);
    }
    m.deletecol(1);
    EXPECT_EQ(m.ncols(), 0);
    EXPECT_EQ(m.nrows(), 3);
    EXPECT_EQ(m.row(1).count(), 0);
    EXPECT_EQ(vecerror, 0);
    m.deletecol(1);
    EXPECT_EQ(vecerror, 5);
}

TEST_F(Matrices, DegenerateMatrices)
{
    dynamat nocols(2, 0);
    EXPECT_EQ(nocols.nrows(), 2);
    EXPECT_EQ(nocols.ncols(), 0);
    EXPECT_EQ(nocols.row(1).count(), 0);
    dynamat norows(0, 3);
    EXPECT_EQ(norows.nrows(), 0);
    EXPECT_EQ(norows.ncols(), 3);
    // With no rows, deletecol still lowers the column count, with no error.
    norows.deletecol(2);
    EXPECT_EQ(norows.ncols(), 2);
    EXPECT_EQ(vecerror, 0);
}

} // namespace
