/*
 * Runs the xortrain binary on data files and checks how it reads them: what it copies into bp2.log
 * and the window, the exit code and message for a missing file, a bad parameter number and a file
 * with no patterns, and that bad tokens in pattern lines do not stop the run. Each test makes its
 * own folder, writes or copies xor.dat, calls run with no keys, and reads bp2.log.
 * xor_matrices_log, from support/xorlog.hpp, is the matrices block that a correct reading of the
 * four XOR patterns produces.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/xorlog.hpp"
#include "xortrain/runxortrain.hpp"

using namespace xortest;

namespace {

// Two inputs and then the desired output on each line, with CRLF endings.
const std::string xorpatterns = "0 0 0\r\n0 1 1\r\n1 0 1\r\n1 1 0\r\n";

TEST(XortrainIntake, LogsTitleParametersAndTheThreeMatrices)
{
    folder dir;
    // The parameter line in the order count, Lcoeff, Momentum, Kmod, Maxerr, Maxcount. The stated
    // count of 10 is larger than the four patterns given, and blank lines follow them.
    writefile(dir / "xor.dat",
              "XOR test\r\n10 0.5 0.9 1.25 0.0001 1000\r\n" + xorpatterns + "\r\n\r\n");
    const result r = dir.run();
    EXPECT_EQ(r.exitcode, 0) << r.err;
    const std::string log = readfile(dir / "bp2.log");
    // Each parameter is echoed at a fixed width, so 0.5 becomes "     0.50" and 0.0001 becomes
    // "0.000100". A spacer block comes before and after the parameter lines.
    const std::string head = "XOR test\r\n"
                             "\r\n \r\n\r\n"
                             "      10 lines  of IO data. \r\n"
                             "Lcoeff=     0.50 Momentum=     0.90 Kmod    =   1.25 Maxerr= 0.000100"
                             " Maxcount=  1000\r\n"
                             "\r\n \r\n\r\n";
    // Only the prefix is compared, so the weights written after it are free to vary.
    EXPECT_EQ(log.substr(0, head.size()), head);
    EXPECT_NE(log.find(xor_matrices_log), std::string::npos) << log;
    // The window shows the parameters on three lines and the count stated on line 2.
    EXPECT_NE(r.out.find("      10 lines  of IO data. \n"
                         "Lcoeff=     0.50 Momentum=     0.90 Kmod    =   1.25\n"
                         " Maxerr= 0.000100 Maxcount=  1000\n"
                         "Examining data...\n"
                         "Initializing structures...\n"),
              std::string::npos)
        << r.out;
}

TEST(XortrainIntake, BundledExampleIsReadWhole)
{
    folder dir;
    std::filesystem::copy_file(EXAMPLES_DIR "/xor.dat", dir / "xor.dat");
    const result r = dir.run();
    EXPECT_EQ(r.exitcode, 0) << r.err;
    EXPECT_NE(readfile(dir / "bp2.log").find(xor_matrices_log), std::string::npos);
}

TEST(XortrainIntake, MissingDataFileLeavesTheLogUntouched)
{
    folder dir;
    writefile(dir / "bp2.log", "an earlier log");
    const result r = dir.run();
    // The earlier log must survive byte for byte, which shows that bp2.log is not opened before
    // xor.dat has been opened.
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_NE(r.out.find("Could not open XOR.DAT\n"), std::string::npos) << r.out;
    EXPECT_EQ(readfile(dir / "bp2.log"), "an earlier log");
}

TEST(XortrainIntake, BadNumberOnParameterLineIsARunTimeError)
{
    folder dir;
    writefile(dir / "xor.dat", "Title\r\n4 0.5 x 1 0.01 100\r\n" + xorpatterns);
    const result r = dir.run();
    EXPECT_EQ(r.exitcode, 106);
    EXPECT_EQ(r.err, "Runtime error 106 at 0000:0000.\n");
    // The log holds the title alone, so the title is written before the parameter line is parsed.
    EXPECT_EQ(readfile(dir / "bp2.log"), "Title\r\n");
}

TEST(XortrainIntake, DataFileWithoutPatternsIsRefused)
{
    folder dir;
    // After the parameters there are only empty and whitespace lines.
    writefile(dir / "xor.dat", "Title\r\n4 0.5 0.9 1 0.01 100\r\n\r\n  \r\n");
    const result r = dir.run();
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_NE(r.out.find("XOR.DAT holds no pattern lines"), std::string::npos) << r.out;
    // The refusal comes before the structures are set up.
    EXPECT_EQ(r.out.find("Initializing structures..."), std::string::npos);
}

TEST(XortrainIntake, BadTokensInPatternsLeaveZerosAndTheRunGoesOn)
{
    folder dir;
    // LF-only lines, a bad token, a short line that repeats its last number,
    // and a long title of which the log keeps 255 characters.
    const std::string title(300, 't');
    // The last line has no line end. "0 y 1" should read as 0 0 1, and "1 0" should read as 1 0 0
    // because the short line repeats its last number.
    writefile(dir / "xor.dat", title + "\n4 0.5 0.9 1 0.01 100\n0 0 0\n0 y 1\n1 0\n1 1 0");
    const result r = dir.run();
    EXPECT_EQ(r.exitcode, 0) << r.err;
    const std::string log = readfile(dir / "bp2.log");
    // 255 characters of the title, followed by CRLF, make 257.
    EXPECT_EQ(log.substr(0, 257), std::string(255, 't') + "\r\n");
    EXPECT_NE(log.find("IO MATRIX\r\n"
                       "  0.0000  0.0000  0.0000\r\n"
                       "  0.0000  0.0000  1.0000\r\n"
                       "  1.0000  0.0000  0.0000\r\n"
                       "  1.0000  1.0000  0.0000\r\n"),
              std::string::npos)
        << log;
}

} // namespace
