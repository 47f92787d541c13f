/*
 * Tests the log writers and the runtime-error codes of textfile. Titles, matrices and vectors are
 * checked byte for byte after the log is closed, and I/O failures are checked through the codes
 * the fixture's reported() collects. A read error on one file is pending until the next write
 * reports it, that write produces nothing, and a full disk shows either during the write or at
 * close, depending on buffering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textfiles/ioresult.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/runerror.hpp"
#include "textfiles/textfixture.hpp"
#include "textfiles/textopen.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

namespace {

class logtest : public textfixture {
protected:
    void SetUp() override
    {
        textfixture::SetUp();
        // Each test writes to a fresh t.log, which written() closes before reading.
        ASSERT_EQ(openrewrite(log_, path("t.log")), 0);
    }

    // Closes the log and gives what it holds.
    std::string written()
    {
        log_.close();
        // A code of 0 here means the close, and the flush it does, succeeded.
        EXPECT_EQ(ioresult(), 0);
        return contents("t.log");
    }

    textfile log_;
};

dynavec vector_of(const std::vector<double>& values)
{
    // dynavec counts from 1, so element k + 1 holds values[k].
    dynavec v(static_cast<std::int16_t>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k)
        v.put(static_cast<std::int16_t>(k + 1), values[k]);
    return v;
}

} // namespace

TEST_F(logtest, WriteTitle)
{
    writetitle(log_, "");
    writetitle(log_, " ");
    writetitle(log_, "Final Weights");
    // A title is written as a line break, the title line, then an empty line, so an empty title
    // gives three bare CR LFs.
    EXPECT_EQ(written(), "\r\n\r\n\r\n"
                         "\r\n \r\n\r\n"
                         "\r\nFinal Weights\r\n\r\n");
}

TEST_F(logtest, WriteMatrixRowsThenAnEmptyLine)
{
    dynamat m(2, 3);
    m.put(1, 1, 0.5);
    m.put(1, 2, -1.25);
    m.put(1, 3, 0.125);
    m.put(2, 1, -0.00004);
    m.put(2, 2, 12345.6789);
    m.put(2, 3, 1.0);
    writematrix(log_, m);
    writematrix(log_, dynamat(0, 3));
    // Matrix elements take 8 characters with four decimals. -0.00004 keeps its sign as "-0.0000",
    // and 12345.6789 overflows its field and runs into its neighbour. Each matrix ends in an empty
    // line, which is all a matrix with 0 rows writes.
    EXPECT_EQ(written(), "  0.5000 -1.2500  0.1250\r\n"
                         " -0.000012345.6789  1.0000\r\n"
                         "\r\n"
                         "\r\n");
}

TEST_F(logtest, WriteVectorStaysOnTheLine)
{
    writevector(log_, 80, vector_of({0.125, -1.0}));
    log_.write("|");
    writevector(log_, 80, vector_of({}));
    log_.write("|");
    writevector(log_, 5, vector_of({1, 2, 3})); // narrow widths still finish
    log_.write("|");
    writevector(log_, -1, vector_of({4}));
    // Vector elements take 8 characters with two decimals (0.125 prints 0.13) and no line end;
    // widths 5 and -1 still print every element.
    EXPECT_EQ(written(), "    0.13   -1.00|"
                         "|"
                         "    1.00    2.00    3.00|"
                         "    4.00");
}

TEST_F(logtest, WriteVectorOfTwentyElements)
{
    std::vector<double> values(20, 0.5);
    writevector(log_, 80, vector_of(values));
    std::string expected;
    for (int k = 0; k < 20; ++k)
        expected += "    0.50";
    // At width 80, all twenty elements, 160 characters in all, stay on one line.
    EXPECT_EQ(written(), expected);
}

TEST_F(logtest, BadNumberOnAnotherFileStopsTheNextSection)
{
    textfile data;
    // "x" is no integer or real, so the read sets error 106 while the reads go on.
    ASSERT_EQ(openread(data, put("xor.dat", "10 x 0.9\r\n")), 0);
    EXPECT_EQ(data.read_int(), 10);
    EXPECT_EQ(data.read_real(), 0.0);
    EXPECT_EQ(data.read_real(), 0.0); // unchecked reads go on, giving 0
    writetitle(log_, " ");
    EXPECT_EQ(reported(), std::vector<int>{106});
    EXPECT_EQ(io_pending(), 0);
    // The log write reports 106, which clears the pending code, and writes nothing.
    EXPECT_EQ(written(), "");
}

TEST_F(logtest, WritingToAReadingOrClosedHandleIsReportedOnce)
{
    textfile data;
    ASSERT_EQ(openread(data, put("d.dat", "1\r\n")), 0);
    writematrix(data, dynamat(2, 2));
    // Writing to a handle opened for reading reports 105, and a handle never opened reports 103.
    EXPECT_EQ(reported(), std::vector<int>{105});

    reported().clear();
    textfile closed;
    writevector(closed, 80, vector_of({1, 2}));
    EXPECT_EQ(reported(), std::vector<int>{103});
}

TEST_F(logtest, FullDiskIsReported)
{
    textfile full;
    ASSERT_EQ(openrewrite(full, "/dev/full"), 0);
    // /dev/full fails every write, and 100 rows overflow the buffer, so 101 is reported during the
    // write.
    writematrix(full, dynamat(100, 10)); // more than one buffer
    EXPECT_EQ(reported(), std::vector<int>{101});

    ASSERT_EQ(openrewrite(full, "/dev/full"), 0);
    writetitle(full, "fits in the buffer");
    full.close();
    // A title that fits the buffer fails only when close flushes it, so 101 shows in ioresult.
    EXPECT_EQ(ioresult(), 101);
}

TEST(RunError, TextPadsTheCode)
{
    // The code is padded to three digits.
    EXPECT_EQ(run_error_text(106), "Runtime error 106 at 0000:0000.");
    EXPECT_EQ(run_error_text(5), "Runtime error 005 at 0000:0000.");
}

TEST(RunErrorDeathTest, DefaultReportEndsWithTheCode)
{
    // With no hook set, io_check on a pending 101 prints the error text and exits with that code.
    EXPECT_EXIT(
        {
            set_run_error_hook(nullptr);
            set_io_error(101);
            io_check();
        },
        ::testing::ExitedWithCode(101), "^Runtime error 101 at 0000:0000\\.\n$");
}
