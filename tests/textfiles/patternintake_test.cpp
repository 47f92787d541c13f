/*
 * Tests split_patterns and write_event_line writing into a log. split_patterns takes an IO matrix
 * whose rows hold inputs followed by desired outputs. The caller sizes the desired matrix, and its
 * column count decides how many trailing columns are outputs. The log then shows the IO matrix,
 * the desired matrix and the input matrix that remains, each followed by a blank line. The fixture
 * opens a fresh log before each test and clears vecerror on both sides. matrix_of and values_of
 * move values between nested vectors and the 1-based dynamat.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/xorlog.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/patternintake.hpp"
#include "textfiles/textfixture.hpp"
#include "textfiles/textopen.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/vecerror.hpp"

namespace {

using rows = std::vector<std::vector<double>>;

// Builds a dynamat from nested rows. The column count comes from the first row, so values must not
// be empty. Positions are 1-based, hence i + 1 and j + 1.
dynamat matrix_of(const rows& values)
{
    dynamat m(static_cast<std::int16_t>(values.size()),
              static_cast<std::int16_t>(values.front().size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = 0; j < values[i].size(); ++j)
            m.put(static_cast<std::int16_t>(i + 1), static_cast<std::int16_t>(j + 1), values[i][j]);
    return m;
}

// The reverse of matrix_of: reads every element row by row through the 1-based get.
rows values_of(const dynamat& m)
{
    rows out(static_cast<std::size_t>(m.nrows()));
    for (std::int16_t i = 1; i <= m.nrows(); ++i)
        for (std::int16_t j = 1; j <= m.ncols(); ++j)
            out[static_cast<std::size_t>(i - 1)].push_back(m.get(i, j));
    return out;
}

class patternintaketest : public textfixture {
protected:
    void SetUp() override
    {
        textfixture::SetUp();
        vecerror = 0;
        // Every test writes through log_, opened by openrewrite inside the test's own folder; a
        // failed open stops the test here.
        ASSERT_EQ(openrewrite(log_, path("t.log")), 0);
    }
    void TearDown() override
    {
        // vecerror is a global, so it is cleared again on the way out to keep a leftover code from
        // reaching the next test.
        vecerror = 0;
        textfixture::TearDown();
    }

    // Closes the log and gives what it holds.
    std::string written()
    {
        // Closing sends the buffered text to the file; without it the file could still be short
        // when read back.
        log_.close();
        EXPECT_EQ(ioresult(), 0);
        return contents("t.log");
    }

    textfile log_;
};

struct splitcase {
    const char* name;
    // Each row is one pattern: its inputs first, then its noutput desired values.
    rows patterns; // inputs, then desired outputs
    std::int16_t noutput;
    std::string log;
    // What the IO matrix and the desired matrix must hold after the split.
    rows inputs, desired;
};

void PrintTo(const splitcase& c, std::ostream* os) { *os << c.name; }

class SplitPatterns : public patternintaketest, public ::testing::WithParamInterface<splitcase> {};

TEST_P(SplitPatterns, LogsTheThreeMatricesAndKeepsTheInputs)
{
    const splitcase& c = GetParam();
    dynamat iomatrix = matrix_of(c.patterns);
    dynamat desired(iomatrix.nrows(), c.noutput);
    split_patterns(log_, iomatrix, desired);
    EXPECT_EQ(written(), c.log);
    EXPECT_EQ(values_of(iomatrix), c.inputs);
    // The IO matrix must itself shrink to the input columns, not only have its values copied out.
    EXPECT_EQ(iomatrix.ncols(), static_cast<std::int16_t>(c.inputs.front().size()));
    EXPECT_EQ(values_of(desired), c.desired);
    // A well-shaped split raises no vecerror and no run error.
    EXPECT_EQ(vecerror, 0);
    EXPECT_TRUE(reported().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SplitPatterns,
    ::testing::Values(
        splitcase{"ExclusiveOr",
                  {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}},
                  1,
                  xor_matrices_log,
                  {{0, 0}, {0, 1}, {1, 0}, {1, 1}},
                  {{0}, {1}, {1}, {0}}},
        // Two outputs: each keeps its column, in order, and the inputs lose both.
        splitcase{"TwoInputsTwoOutputs",
                  {{0.5, -1.25, 2.0, 3.5}, {1.0, 0.25, -0.75, 4.0}, {-2.0, 0.125, 0.0, -1.5}},
                  2,
                  "IO MATRIX\r\n"
                  "  0.5000 -1.2500  2.0000  3.5000\r\n"
                  "  1.0000  0.2500 -0.7500  4.0000\r\n"
                  " -2.0000  0.1250  0.0000 -1.5000\r\n"
                  "\r\n"
                  "DESIRED MATRIX\r\n"
                  "  2.0000  3.5000\r\n"
                  " -0.7500  4.0000\r\n"
                  "  0.0000 -1.5000\r\n"
                  "\r\n"
                  "INPUT MATRIX\r\n"
                  "  0.5000 -1.2500\r\n"
                  "  1.0000  0.2500\r\n"
                  " -2.0000  0.1250\r\n"
                  "\r\n",
                  {{0.5, -1.25}, {1.0, 0.25}, {-2.0, 0.125}},
                  {{2.0, 3.5}, {-0.75, 4.0}, {0.0, -1.5}}}),
    [](const ::testing::TestParamInfo<splitcase>& info) { return info.param.name; });

// The error sum right-aligned in 12 after the epoch, with no blank of its
// own: a sum wider than 12 runs into the epoch.
TEST_F(patternintaketest, EventLines)
{
    // The sum is written with six decimals, so 1234.5678912 becomes 1234.567891. The epoch is
    // written unpadded in full, as 2147483647 shows.
    write_event_line(log_, 5, 0.25);
    write_event_line(log_, 2147483647, 1234.5678912);
    write_event_line(log_, 0, 123456.75);
    EXPECT_EQ(written(), "Event # 5    0.250000\r\n"
                         "Event # 2147483647 1234.567891\r\n"
                         "Event # 0123456.750000\r\n");
}

} // namespace
