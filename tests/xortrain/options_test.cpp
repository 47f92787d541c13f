// The command line: --seed, --help, --version and usage errors.

#include <gtest/gtest.h>

#include <string>

#include "xortrain/runxortrain.hpp"

using namespace xortest;

namespace {

// Each test gets a complete, valid data file, so only the arguments decide the outcome.
std::string xordata() { return readfile(EXAMPLES_DIR "/xor.dat"); }

// One row of the table. what names the test instance, and arguments go to the shell unchanged.
struct argumentcase {
    const char* what;
    const char* arguments;
    int exitcode;
    const char* out; // the start of standard output
    const char* err; // the whole of standard error
};

class XortrainArguments : public testing::TestWithParam<argumentcase> {};

TEST_P(XortrainArguments, AnswerWithoutTraining)
{
    const argumentcase& c = GetParam();
    folder dir;
    writefile(dir / "xor.dat", xordata());
    const result r = dir.run("", c.arguments);
    EXPECT_EQ(r.exitcode, c.exitcode);
    // Only as many characters as c.out holds are compared, so an empty c.out accepts any output.
    EXPECT_EQ(r.out.substr(0, std::string(c.out).size()), c.out) << r.out;
    EXPECT_EQ(r.err, c.err);
    // Each of these cases must answer and exit before training, which would create bp2.log.
    EXPECT_FALSE(std::filesystem::exists(dir / "bp2.log"));
}

// The lambda turns what into each instance's name, for example
// Table/XortrainArguments.AnswerWithoutTraining/Help.
INSTANTIATE_TEST_SUITE_P(
    Table, XortrainArguments,
    testing::Values(
        argumentcase{"Help", "--help", 0, "Usage: xortrain [--seed N]\n", ""},
        argumentcase{"Version", "--version", 0, "xortrain " GNAT_VERSION "\n", ""},
        argumentcase{"SeedNotANumber", "--seed abc", 2, "",
                     "xortrain: --seed needs a whole number from 0 to 18446744073709551615, not "
                     "'abc' (xortrain --help lists the options)\n"},
        argumentcase{"SeedMissing", "--seed", 2, "",
                     "xortrain: --seed needs a number (xortrain --help lists the options)\n"},
        argumentcase{"UnknownArgument", "--fast", 2, "",
                     "xortrain: unknown argument '--fast' (xortrain --help lists the options)\n"}),
    [](const testing::TestParamInfo<argumentcase>& info) { return info.param.what; });

// The log of a whole run on xor.dat from the given seed.
std::string seededlog(const std::string& seed)
{
    // Each call gets its own folder, so no run sees another run's files.
    folder dir;
    writefile(dir / "xor.dat", xordata());
    const result r = dir.run("", "--seed " + seed);
    EXPECT_EQ(r.exitcode, 0) << r.err;
    return readfile(dir / "bp2.log");
}

TEST(XortrainSeed, TheSameSeedGivesTheSameLogAndAnotherSeedAnotherLog)
{
    const std::string first = seededlog("12345");
    // An "Event # " line must be present, so the comparisons below cover training output and not
    // only the echoed header.
    ASSERT_NE(first.find("Event # "), std::string::npos) << first;
    EXPECT_EQ(seededlog("12345"), first);
    // A seed one apart must give a different log.
    EXPECT_NE(seededlog("12346"), first);
}

} // namespace
