// Files nettrain refuses: each told in one line naming the file, exit code 1,
// nothing waited for (a FIFO must never block), and no file it uses written
// over.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "backprop/backpropnet.hpp"
#include "backprop/startup.hpp"
#include "nettrain/runnettrain.hpp"
#include "networkfiles/networkfile.hpp"

using namespace nettest;
namespace fs = std::filesystem;

namespace {

// Read once, when the program starts. Both the writing of xor.dat and the check that it is
// unchanged use this same text.
const std::string xordata = example("xor.dat");

// setup must always be a shell command, "true" when there is nothing to prepare. The folder runs
// it after "&&", where an empty command is a shell error. files is an optional extra check on the
// folder, left empty by default.
struct refusalcase {
    const char* name;
    const char* setup; // shell commands run in the folder first, beside xor.dat
    const char* arguments;
    const char* err; // the whole of standard error
    std::function<void(const folder&)> files = {};
};

void PrintTo(const refusalcase& c, std::ostream* os) { *os << c.name; }

// init_toolkit runs once, before the suite's first case, and so before save_network builds any
// network.
class NettrainRefuses : public testing::TestWithParam<refusalcase> {
protected:
    static void SetUpTestSuite() { init_toolkit(); }
};

// A network file of the sizes given, as the programs save one.
void save_network(const fs::path& path, std::int16_t in, std::int16_t hidden, std::int16_t out)
{
    // ASSERT_TRUE inside a void helper returns only from this helper. A failed write still marks
    // the test failed, but the calling test goes on.
    const backpropnet net(in, hidden, out, 0.5, 0.8);
    ASSERT_TRUE(write_network_file(path.string(), net).ok);
}

TEST_P(NettrainRefuses, InOneLineWithCodeOne)
{
    const refusalcase& c = GetParam();
    folder dir;
    writefile(dir / "xor.dat", xordata);
    // n.ann answers xor.dat; m.ann has an input too many to train on it.
    save_network(dir / "n.ann", 2, 2, 1);
    // xor.dat's patterns hold 3 numbers, and this 3-input, 1-output network needs 4 per line. It
    // is the refusal that names the data file, not the network.
    save_network(dir / "m.ann", 3, 2, 1);
    // setup runs after the standard files are written, so it can link to, copy or replace xor.dat,
    // n.ann and m.ann.
    dir.shell(c.setup);
    const result r = dir.run(c.arguments);
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readfile(dir / "xor.dat"), xordata);
    // Runs only for rows that give a files check.
    if (c.files) c.files(dir);
}

// A refused run with --log a.log must fail before it opens the log, so no empty log may be left
// behind.
void nolog(const folder& dir) { EXPECT_FALSE(fs::exists(dir / "a.log")); }

const refusalcase refusalcases[] = {
    {"DataMissing", "true", "train 2-2-1 none.dat --log a.log",
     "nettrain: none.dat: no such file\n", nolog},
    {"DataWithoutPatterns", "printf 'Empty\\n4 0.5 0.8 1 0.1 100\\n\\n' >e.dat",
     "train 2-2-1 e.dat --log a.log", "nettrain: e.dat: it holds no patterns\n", nolog},
    {"DataWithAShortLine", "printf 'S\\n4 0.5 0.8 1 0.1 100\\n0 0 0\\n0 1\\n' >s.dat",
     "train 2-2-1 s.dat --log a.log",
     "nettrain: s.dat: line 4 holds 2 numbers; the network needs 3 (2 inputs and 1 output)\n",
     nolog},
    {"DataWithALongerLine", "printf 'L\\n4 0.5 0.8 1 0.1 100\\n0 0 0\\n0 1 1\\n1 0 1 7\\n' >l.dat",
     "train 2-2-1 l.dat --log a.log",
     "nettrain: l.dat: line 5 holds 4 numbers; the network takes 3 (2 inputs and 1 output)\n",
     nolog},
    {"DataWithAWord", "printf 'W\\n4 0.5 0.8 1 0.1 100\\n0 0 x\\n' >w.dat",
     "train 2-2-1 w.dat --log a.log",
     "nettrain: w.dat: line 3 holds \"x\", which is not a number\n", nolog},
    {"DataFifo", "mkfifo f.dat", "train 2-2-1 f.dat --log a.log",
     "nettrain: f.dat: is not a regular file\n", nolog},
    {"DataFolder", "mkdir d.dat", "train 2-2-1 d.dat --log a.log", "nettrain: d.dat: is a folder\n",
     nolog},
    {"RunDataShort", "printf 'S\\n1 0.5 0.8 1 0.1 100\\n0\\n' >s.dat", "run n.ann s.dat",
     "nettrain: s.dat: line 3 holds 1 number; the network needs 2 (2 inputs)\n"},
    {"SaveFifo", "mkfifo out.ann", "train 2-2-1 xor.dat --log a.log --save out.ann",
     "nettrain: out.ann: is not a regular file\n", nolog},
    {"SaveFolder", "mkdir out.ann", "train 2-2-1 xor.dat --save out.ann",
     "nettrain: out.ann: is a folder\n"},
    {"SaveOntoTheData", "true", "train 2-2-1 xor.dat --save xor.dat",
     "nettrain: xor.dat: the network cannot be written over the data file\n"},
    {"SaveOntoTheDataByALink", "ln -s xor.dat link.ann", "train 2-2-1 xor.dat --save link.ann",
     "nettrain: link.ann: the network cannot be written over the data file\n"},
    {"LogIsTheDataByAHardLink", "ln xor.dat hard.log", "train 2-2-1 xor.dat --log hard.log",
     "nettrain: hard.log: the log cannot be written over the data file\n"},
    {"LogIsTheCheckFile", "cp xor.dat c.dat", "train 2-2-1 xor.dat --check c.dat --log c.dat",
     "nettrain: c.dat: the log cannot be written over the check file\n",
     [](const folder& dir) { EXPECT_EQ(readfile(dir / "c.dat"), xordata); }},
    {"LogOverTheNetworkRead", "true", "train n.ann xor.dat --log n.ann",
     "nettrain: n.ann: the log cannot be written over the network file\n"},
    {"LogFifo", "mkfifo a.log", "train 2-2-1 xor.dat --log a.log",
     "nettrain: a.log: is not a regular file\n"},
    {"CurveAndLogOneNewFile", "true", "train 2-2-1 xor.dat --log same.txt --curve ./same.txt",
     "nettrain: same.txt: the log cannot be written over the curve\n",
     [](const folder& dir) { EXPECT_FALSE(fs::exists(dir / "same.txt")); }},
    {"CurveInAMissingFolder", "true", "train 2-2-1 xor.dat --log a.log --curve nowhere/c.csv",
     "nettrain: nowhere/c.csv: its folder does not exist\n", nolog},
    {"CheckWithAShortLine", "printf 'S\\n4 0.5 0.8 1 0.1 100\\n0 0\\n' >c.dat",
     "train 2-2-1 xor.dat --check c.dat --log a.log",
     "nettrain: c.dat: line 3 holds 2 numbers; the network needs 3 (2 inputs and 1 output)\n",
     nolog},
    {"CheckMissing", "true", "train 2-2-1 xor.dat --check c.dat --log a.log",
     "nettrain: c.dat: no such file\n", nolog},
    {"NetworkNotANetwork", "cp xor.dat bad.ann", "train bad.ann xor.dat --log a.log",
     "nettrain: bad.ann: not a network file\n", nolog},
    {"NetworkMissing", "true", "run none.ann xor.dat",
     "nettrain: none.ann: the file does not exist\n"},
    {"NetworkOfOtherSizes", "true", "train m.ann xor.dat --log a.log",
     "nettrain: xor.dat: line 3 holds 3 numbers; the network needs 4 (3 inputs and 1 output)\n",
     nolog},
    {"ResultsOverTheNetwork", "true", "run n.ann xor.dat --csv n.ann",
     "nettrain: n.ann: the results cannot be written over the network file\n"},
};

// Each row is named by its name field, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Table, NettrainRefuses, testing::ValuesIn(refusalcases),
                         [](const testing::TestParamInfo<refusalcase>& info) {
                             return info.param.name;
                         });

} // namespace
