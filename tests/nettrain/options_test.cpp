// The command line: --help, --version, and every usage error told in one
// line with exit code 2 before any file is read or written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "nettrain/runnettrain.hpp"

using namespace nettest;

namespace {

// One row of the usage table: the test's name, the argument text given to the shell as it stands,
// and the message expected between "nettrain: " and the fixed hint that closes the line.
struct usagecase {
    const char* name;
    const char* arguments;
    const char* what; // the usage line's message
};

// gtest prints a failing parameter through this overload; printing the name alone names the row
// instead of showing its raw pointers.
void PrintTo(const usagecase& c, std::ostream* os) { *os << c.name; }

class NettrainUsage : public testing::TestWithParam<usagecase> {};

// Every row runs in the same folder of three files: xor.dat, c.dat and net.ann, all copies of the
// xor data. That way only the arguments can be at fault, never a missing file.
TEST_P(NettrainUsage, IsToldInOneLineWithCodeTwoAndWritesNothing)
{
    const usagecase& c = GetParam();
    folder dir;
    writefile(dir / "xor.dat", example("xor.dat"));
    writefile(dir / "c.dat", example("xor.dat"));
    // net.ann is only the data copied under a network's name. No case here gets far enough to read
    // it as a network.
    dir.shell("cp xor.dat net.ann");
    const result r = dir.run(c.arguments);
    EXPECT_EQ(r.exitcode, 2);
    // The whole of standard error is compared, so the message must be exactly one line, with
    // nothing before or after it.
    EXPECT_EQ(r.err, std::string("nettrain: ") + c.what + " (nettrain --help lists the options)\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readfile(dir / "xor.dat"), example("xor.dat"));
    // folder::run removes .out and .err after reading them but leaves .rc behind. The expected
    // count is therefore xor.dat, c.dat, net.ann and .rc, 3 + 1 = 4. Any fifth entry is a file the
    // refused run created.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 3 + 1) << "a file was written"; // and .rc
}

// Each message shows the rejected text as typed. '0,5' shows that a decimal comma is not read as a
// point. Bounds are inclusive: 100 for --rate is allowed, 100.5 is not, and 100000 epochs is
// allowed, 100001 is not. A layer size too big for any integer gets the same message as 1000.
const usagecase usagecases[] = {
    {"NoCommand", "", "a command is needed: train, run or import"},
    {"UnknownCommand", "fly 2-2-1 xor.dat", "unknown command 'fly': train, run or import"},
    {"TrainWithoutFiles", "train", "train needs a network (SHAPE or NET.ann) and a data file"},
    {"TrainWithoutData", "train 2-2-1", "train needs a network (SHAPE or NET.ann) and a data file"},
    {"RunWithoutData", "run net.ann", "run needs a network file and a data file"},
    {"ExtraArgument", "train 2-2-1 xor.dat more.dat", "unknown argument 'more.dat'"},
    {"UnknownOption", "train 2-2-1 xor.dat --fast", "unknown option '--fast'"},
    {"OptionWithoutValue", "train 2-2-1 xor.dat --log", "--log needs a value"},
    {"OptionWithEmptyValue", "train 2-2-1 xor.dat --save=", "--save needs a value"},
    {"SwitchWithValue", "train 2-2-1 xor.dat --random=yes", "--random takes no value"},
    {"RateNotANumber", "train 2-2-1 xor.dat --rate fast",
     "--rate needs a number from 0 to 100, not 'fast'"},
    {"RateWithComma", "train 2-2-1 xor.dat --rate 0,5",
     "--rate needs a number from 0 to 100, not '0,5'"},
    {"RateAboveItsBound", "train 2-2-1 xor.dat --rate 100.5",
     "--rate needs a number from 0 to 100, not '100.5'"},
    {"MomentumBelowZero", "train 2-2-1 xor.dat --momentum=-0.1",
     "--momentum needs a number from 0 to 100, not '-0.1'"},
    {"MaxErrorAboveTen", "train 2-2-1 xor.dat --max-error 11",
     "--max-error needs a number from 0 to 10, not '11'"},
    {"MaxEpochsNotWhole", "train 2-2-1 xor.dat --max-epochs 1.5",
     "--max-epochs needs a whole number from 0 to 100000, not '1.5'"},
    {"MaxEpochsPastTheBound", "train 2-2-1 xor.dat --max-epochs 100001",
     "--max-epochs needs a whole number from 0 to 100000, not '100001'"},
    {"BestWithoutCheck", "train 2-2-1 xor.dat --best 5", "--best needs --check"},
    {"BestZero", "train 2-2-1 xor.dat --check c.dat --best 0",
     "--best needs a whole number from 1 to 100000, not '0'"},
    {"TransferUnknown", "train 2-2-1 xor.dat --transfer swish,linear",
     "--transfer knows linear, arctangent, tanh, halfsine, step, sigmoid, gaussian, one, zero, "
     "relu, leakyrelu and softmax, not 'swish' (in 'swish,linear')"},
    {"TransferOfOneLayer", "train 2-2-1 xor.dat --transfer sigmoid",
     "--transfer needs two names, HIDDEN,OUTPUT, for '2-2-1', not 'sigmoid'"},
    {"TransferOfASavedNetwork", "train net.ann xor.dat --transfer tanh,linear",
     "--transfer is for a network built from a shape, not for net.ann"},
    {"ShapeWithAnEmptyLayer", "train 2-0-1 xor.dat",
     "a layer holds 1 to 999 neurons, so '2-0-1' is no network shape"},
    {"ShapePastTheLargest", "train 2-1000-1 xor.dat",
     "a layer holds 1 to 999 neurons, so '2-1000-1' is no network shape"},
    {"ShapeOfHugeNumbers", "train 99999999999999999999-2-1 xor.dat",
     "a layer holds 1 to 999 neurons, so '99999999999999999999-2-1' is no network shape"},
    {"SaveInRun", "run net.ann xor.dat --save x.ann", "--save is not an option of run"},
    {"CsvInTrain", "train 2-2-1 xor.dat --csv x.csv", "--csv is not an option of train"},
    {"SeedInRun", "run net.ann xor.dat --seed 1", "--seed is not an option of run"},
    {"SeedNotANumber", "train 2-2-1 xor.dat --seed abc",
     "--seed needs a whole number from 0 to 18446744073709551615, not 'abc'"},
    {"SeedMissing", "train 2-2-1 xor.dat --seed", "--seed needs a number"},
};

// The name generator turns each row's name into the test's name. Names must therefore be unique
// and made only of letters and digits, as every name in the table is.
INSTANTIATE_TEST_SUITE_P(Table, NettrainUsage, testing::ValuesIn(usagecases),
                         [](const testing::TestParamInfo<usagecase>& info) {
                             return info.param.name;
                         });

// One row of the answer table: out is only the first part of standard output, since the full help
// text is not pinned here.
struct answercase {
    const char* name;
    const char* arguments;
    const char* out; // the start of standard output
};

void PrintTo(const answercase& c, std::ostream* os) { *os << c.name; }

class NettrainAnswers : public testing::TestWithParam<answercase> {};

// Nothing is written into the folder first: --help and --version must answer without needing any
// file.
TEST_P(NettrainAnswers, WithCodeZeroOnStandardOutput)
{
    const answercase& c = GetParam();
    folder dir;
    const result r = dir.run(c.arguments);
    EXPECT_EQ(r.exitcode, 0);
    // Only a prefix is compared. If the output is shorter than the prefix, substr returns the
    // whole output and the comparison fails.
    EXPECT_EQ(r.out.substr(0, std::string(c.out).size()), c.out) << r.out;
    EXPECT_EQ(r.err, "");
}

// GNAT_VERSION is a string macro joined to the literals at compile time. The version line is then
// checked whole, line feed included.
INSTANTIATE_TEST_SUITE_P(
    Table, NettrainAnswers,
    testing::Values(answercase{"Help", "--help",
                               "Usage: nettrain train SHAPE|NET.ann DATA.dat [options]\n"},
                    answercase{"HelpOfACommand", "train --help", "Usage: nettrain train"},
                    answercase{"HelpShort", "-h", "Usage: nettrain train"},
                    answercase{"Version", "--version", "nettrain " GNAT_VERSION "\n"}),
    [](const testing::TestParamInfo<answercase>& info) { return info.param.name; });

} // namespace
