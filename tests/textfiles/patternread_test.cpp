/*
 * Tests the pattern readers on a textfile opened for reading. countlines counts the lines from the
 * current position that hold a token and then rewinds. readmatrix and readvector fill 1-based
 * containers with one text line per row. Elements are preset to the untouched marker so each case
 * shows which elements a read writes. The result is 0 on success and 3 after a bad token or a
 * handle in the wrong mode. Only wrong-mode calls also reach the run-error hook, whose codes
 * reported() collects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textfiles/ioresult.hpp"
#include "textfiles/patternread.hpp"
#include "textfiles/textfixture.hpp"
#include "textfiles/textopen.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

namespace {

using patternreadtest = textfixture;

std::vector<double> values_of(const dynamat& m)
{
    std::vector<double> values;
    for (std::int16_t i = 1; i <= m.nrows(); ++i)
        for (std::int16_t j = 1; j <= m.ncols(); ++j)
            values.push_back(m.get(i, j));
    return values;
}

// A marker for elements that reading must leave alone.
constexpr double untouched = -9.0;

} // namespace

TEST_F(patternreadtest, CountLinesCountsLinesWithATokenThenRewinds)
{
    struct countcase {
        std::string bytes;
        std::int16_t count;
    };
    // A line counts only if it holds a token, numeric or not: blank and tab-only lines never
    // count, but "x" does. CR, LF and CR LF each end a line, and Ctrl-Z ends the file even
    // mid-line, so only "0 0 0" counts in that case.
    const countcase cases[] = {
        {"title\r\n1 2 3\r\n0 0 0\r\n0 1 1\r\n1 0 1\r\n1 1 0\r\n\r\n \t\r\n", 4},
        {"title\r\n1 2 3\r\n0 0 0\r\n\r\n0 1 1\r\n", 2},   // blank lines never count
        {"title\r\n1 2 3\r\n0 0 0\r\n0 1 1", 2},           // no final line end
        {"title\n1 2 3\n0 0 0\n0 1 1\n", 2},               // LF alone
        {"title\r1 2 3\r0 0 0\r0 1 1\r", 2},               // CR alone
        {"title\r\n1 2 3\r\n0 0 0\r\n\x1a  0 1 1\r\n", 1}, // Ctrl-Z ends the file
        {"title\r\n1 2 3\r\n", 0},
        {"title\r\n1 2 3\r\nx\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        textfile f;
        ASSERT_EQ(openread(f, put("p.dat", c.bytes)), 0);
        // Skipping the first two lines makes counting start at the third; the rewind then brings
        // back "title".
        f.readln();
        f.readln();
        EXPECT_EQ(countlines(f), c.count);
        EXPECT_EQ(f.read_line(), "title");
        EXPECT_TRUE(reported().empty());
        f.close();
    }
}

TEST_F(patternreadtest, CountLinesStopsAt32767)
{
    std::string bytes;
    // 40000 lines of one token each: the count stops at 32767, the largest std::int16_t, instead
    // of wrapping.
    for (int k = 0; k < 40000; ++k)
        bytes += "1\n";
    textfile f;
    ASSERT_EQ(openread(f, put("big.dat", bytes)), 0);
    EXPECT_EQ(countlines(f), 32767);
}

TEST_F(patternreadtest, CountLinesOnAClosedHandleIsReported)
{
    textfile f;
    // A closed handle counts 0 and reports code 103 once through the hook.
    EXPECT_EQ(countlines(f), 0);
    EXPECT_EQ(reported(), std::vector<int>{103});
}

TEST_F(patternreadtest, ReadMatrixRows)
{
    struct matrixcase {
        const char* what;
        std::string bytes;
        std::int16_t rows;
        std::int16_t cols;
        std::vector<double> values;
        std::int16_t result;
    };
    // A short line repeats its last number across the row, so "0 1" in three columns gives 0 1 1.
    // Numbers beyond the row's width are dropped, and the next row starts on the next line. A bad
    // token leaves its element at the marker and returns 3, and a later good row does not clear
    // that 3. When only a bad token is on a line, the elements after it become 0.
    const matrixcase cases[] = {
        {"short line repeats its last number", "0 1\r\n", 1, 3, {0, 1, 1}, 0},
        {"extra numbers go with the line", "0 1 1 5 7\r\n9 9 9\r\n", 2, 3, {0, 1, 1, 9, 9, 9}, 0},
        {"bad token keeps its element", "0 x 1\r\n", 1, 3, {0, untouched, 1}, 3},
        {"decimal comma", "1,5 2\r\n", 1, 2, {untouched, 2}, 3},
        {"bad token then nothing", "x\r\n", 1, 3, {untouched, 0, 0}, 3},
        {"later good row keeps the 3", "x 1\r\n2 3\r\n", 2, 2, {untouched, 1, 2, 3}, 3},
        {"blank line is a row of zeros", "1 2\r\n\r\n3 4\r\n", 2, 2, {1, 2, 0, 0}, 0},
        {"tabs and spaces", "\t1  \t 2\r\n", 1, 2, {1, 2}, 0},
        {"signs, points, exponents", "-.5 +1 2.5e-1\r\n", 1, 3, {-0.5, 1, 0.25}, 0},
        {"LF alone", "1 2\n3 4\n", 2, 2, {1, 2, 3, 4}, 0},
        {"CR alone", "1 2\r3 4\r", 2, 2, {1, 2, 3, 4}, 0},
        {"no final line end", "1 2\r\n3 4", 2, 2, {1, 2, 3, 4}, 0},
        {"Ctrl-Z ends the file", "1 2\r\n\x1a 3 4\r\n", 2, 2, {1, 2, 0, 0}, 0},
        {"no rows", "1 2\r\n", 0, 2, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        textfile f;
        // Text follows the rows in every file. ioresult must still be 0 afterwards, so a bad token
        // shows only in the returned 3 and is not left as a pending I/O code.
        ASSERT_EQ(openread(f, put("m.dat", c.bytes + "\r\nnext\r\n")), 0);
        dynamat m(c.rows, c.cols);
        for (std::int16_t i = 1; i <= c.rows; ++i)
            for (std::int16_t j = 1; j <= c.cols; ++j)
                m.put(i, j, untouched);
        EXPECT_EQ(readmatrix(f, m), c.result);
        EXPECT_EQ(values_of(m), c.values);
        EXPECT_EQ(ioresult(), 0);
        EXPECT_TRUE(reported().empty());
        f.close();
    }
}

TEST_F(patternreadtest, ReadMatrixMovesOneLinePerRow)
{
    textfile f;
    // The blank line is the second row, of zeros, so reading two rows uses two lines and the next
    // read_line returns "3 4".
    ASSERT_EQ(openread(f, put("m.dat", "1 2\r\n\r\n3 4\r\nafter\r\n")), 0);
    dynamat m(2, 2);
    EXPECT_EQ(readmatrix(f, m), 0);
    EXPECT_EQ(f.read_line(), "3 4");
}

TEST_F(patternreadtest, EmptyVectorSkipsOneLine)
{
    textfile f;
    ASSERT_EQ(openread(f, put("v.dat", "1 2\r\nsecond\r\n")), 0);
    // A zero-length vector still takes one line.
    dynavec v(0);
    EXPECT_EQ(readvector(f, v), 0);
    EXPECT_EQ(f.read_line(), "second");
}

TEST_F(patternreadtest, ReadVectorOnAWritingHandleGivesThreeThenIsReported)
{
    textfile f;
    ASSERT_EQ(openrewrite(f, path("out.log")), 0);
    dynavec v(2);
    v.put(1, untouched);
    v.put(2, untouched);
    // Reading from a writing handle returns 3, leaves both elements alone and reports 104 once.
    EXPECT_EQ(readvector(f, v), 3);
    EXPECT_EQ(v.get(1), untouched);
    EXPECT_EQ(v.get(2), untouched);
    EXPECT_EQ(reported(), std::vector<int>{104});
}

TEST_F(patternreadtest, ReadMatrixStopsAtTheFirstReport)
{
    textfile f;
    dynamat m(3, 1);
    // Three rows from a closed handle give one report of 103, not three, because the read stops at
    // the first.
    EXPECT_EQ(readmatrix(f, m), 3);
    EXPECT_EQ(reported(), std::vector<int>{103});
}
