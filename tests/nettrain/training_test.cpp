// Whole runs of the real binary: repeatable to the byte, the saved network
// answering Run as it answered after training, the curve a row per epoch, the
// best check network kept, the options reaching the network file.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/startup.hpp"
#include "core/transfer.hpp"
#include "nettrain/runnettrain.hpp"
#include "networkfiles/networkfile.hpp"
#include "textfiles/numformat.hpp"

using namespace nettest;
namespace fs = std::filesystem;

namespace {

const double xorpatterns[4][3] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};

// Halfway answers where XOR's are 1: as the network learns XOR its outputs
// there pass 0.5 on their way to 1, so the check error falls, then rises.
const std::string halfway_xor = "Halfway XOR\n2 0.5 0.8 1.0 0.1 1000\n0 1 0.5\n1 0 0.5\n";

class NettrainRun : public testing::Test {
protected:
    static void SetUpTestSuite() { init_toolkit(); }

    NettrainRun() { writefile(dir / "xor.dat", example("xor.dat")); }

    result ok(const std::string& arguments) { return dir.run_ok(arguments); }

    std::unique_ptr<backpropnet> network(const char* name)
    {
        networkfile_read read = read_network_file((dir / name).string());
        EXPECT_TRUE(read.network) << name << ": " << read.reason;
        return std::move(read.network);
    }

    folder dir;
};

// "Stopped at epoch 776: ..." gives 776.
int stopped_epoch(const std::string& summary)
{
    const std::string lead = "Stopped at epoch ";
    if (summary.rfind(lead, 0) != 0) return -1;
    return std::stoi(summary.substr(lead.size()));
}

TEST_F(NettrainRun, TheSameSeedGivesTheSameBytesAndAnotherSeedAnotherNetwork)
{
    const result a = ok("train 2-2-1 xor.dat --seed 1 --log a.log --save a.ann --curve a.csv");
    const result b = ok("train 2-2-1 xor.dat --seed 1 --log b.log --save b.ann --curve b.csv");
    EXPECT_EQ(a.out, b.out);
    EXPECT_GT(stopped_epoch(a.out), 1) << a.out;
    EXPECT_NE(a.out.find("fell below the maximum error 0.1000."), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("\nAnswers to 4 patterns: summed error "), std::string::npos) << a.out;
    const std::string log = readfile(dir / "a.log");
    EXPECT_EQ(log.rfind("IO MATRIX\r\n", 0), 0u) << log.substr(0, 40);
    EXPECT_NE(log.find("Final Weights"), std::string::npos);
    EXPECT_EQ(log, readfile(dir / "b.log"));
    EXPECT_EQ(readfile(dir / "a.ann"), readfile(dir / "b.ann"));
    EXPECT_EQ(readfile(dir / "a.csv"), readfile(dir / "b.csv"));
    ok("train 2-2-1 xor.dat --seed 2 --save c.ann");
    EXPECT_NE(readfile(dir / "a.ann"), readfile(dir / "c.ann"));
}

// The log to nowhere takes the very steps of a logged run.
TEST_F(NettrainRun, WithoutALogTheRunIsTheSame)
{
    const result logged = ok("train 2-2-1 xor.dat --seed 5 --log a.log --save a.ann");
    const result bare = ok("train 2-2-1 xor.dat --seed 5 --save b.ann");
    EXPECT_EQ(logged.out, bare.out);
    EXPECT_EQ(readfile(dir / "a.ann"), readfile(dir / "b.ann"));
}

// Run's answers are those of the saved network, worked out here with the
// toolkit, and the training log's answers to the same patterns.
TEST_F(NettrainRun, RunAnswersAsTheSavedNetworkAnswered)
{
    ok("train 2-2-1 xor.dat --seed 1 --log a.log --save a.ann");
    const result printed = ok("run a.ann xor.dat");
    const std::unique_ptr<backpropnet> net = network("a.ann");
    ASSERT_TRUE(net);
    const std::vector<std::string> lines = lines_of(printed.out);
    ASSERT_EQ(lines.size(), 4u) << printed.out;
    const std::string log = readfile(dir / "a.log");
    std::string runlog = "\r\n  ------ Run Start ------\r\n\r\nDATA MATRIX\r\n";
    for (const auto& p : xorpatterns)
        runlog += format_real(p[0], 8, 4) + format_real(p[1], 8, 4) + "\r\n";
    runlog += "\r\n\r\nNetwork response\r\n\r\n";
    dynavec input(2);
    for (std::size_t k = 0; k < 4; ++k) {
        input.put(1, xorpatterns[k][0]);
        input.put(2, xorpatterns[k][1]);
        net->run(input);
        const double want = net->outfield->at(0)->output;
        double shown = 0.0;
        std::from_chars(lines[k].data(), lines[k].data() + lines[k].size(), shown);
        EXPECT_EQ(shown, want) << lines[k];
        const std::string answer =
            format_real(xorpatterns[k][0], 8, 2) + format_real(xorpatterns[k][1], 8, 2);
        EXPECT_NE(log.find(" inputvec  :" + answer + " response : " + format_real(want, 8, 3)),
                  std::string::npos);
        runlog += answer + format_real(want, 8, 3) + "\r\n";
    }
    runlog += "\r\nRun Complete\r\n\r\n";
    const result quiet = ok("run a.ann xor.dat --log r.log --csv r.csv");
    EXPECT_EQ(readfile(dir / "r.log"), runlog);
    EXPECT_EQ(quiet.out.rfind("Answers to 4 patterns: summed error ", 0), 0u) << quiet.out;
    const std::vector<std::string> csv = lines_of(readfile(dir / "r.csv"));
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[0], "input_1,input_2,desired_1,output_1,error\r");
    EXPECT_EQ(csv[1].rfind("0,0,0," + lines[0] + ",", 0), 0u) << csv[1];
}

// A row per epoch, numbered from 1 to the epoch the summary names, whose
// errors are those the log's event lines give.
TEST_F(NettrainRun, TheCurveHasARowPerEpoch)
{
    const result r = ok("train 2-2-1 xor.dat --seed 1 --log a.log --curve a.csv");
    const int epochs = stopped_epoch(r.out);
    const std::vector<std::string> rows = lines_of(readfile(dir / "a.csv"));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(epochs) + 1);
    EXPECT_EQ(rows[0], "epoch,summed error,mean squared error");
    const std::string log = readfile(dir / "a.log");
    for (int e = 1; e <= epochs; ++e) {
        const std::string& row = rows[static_cast<std::size_t>(e)];
        EXPECT_EQ(row.rfind(std::to_string(e) + ",", 0), 0u) << row;
        if (e % 5 != 0) continue;
        const std::size_t comma = row.find(',');
        double error = 0.0;
        std::from_chars(row.data() + comma + 1, row.data() + row.size(), error);
        EXPECT_NE(log.find("Event # " + std::to_string(e) + format_real(error, 12, 6) + "\r\n"),
                  std::string::npos)
            << row;
    }
}

// The weights, then the last changes, row after row.
std::vector<double> learnt(const backpropnet& net)
{
    std::vector<double> v;
    for (const dynamat* m : {net.weights.get(), net.lastchange.get()})
        for (std::int16_t i = 1; i <= m->nrows(); ++i)
            for (std::int16_t j = 1; j <= m->ncols(); ++j)
                v.push_back(m->get(i, j));
    return v;
}

// Stopping at the best check network keeps the weights and last changes of
// the epoch with the lowest check error: a plain run that stops at that
// epoch saves them too (the neurons' last outputs differ: the kept network
// was run over the check file once more).
TEST_F(NettrainRun, BestKeepsTheNetworkOfTheLowestCheckError)
{
    writefile(dir / "half.dat", halfway_xor);
    const result best = ok("train 2-2-1 xor.dat --seed 7 --max-error 0 --max-epochs 3000 "
                           "--check half.dat --best 40 --log a.log --save best.ann --curve a.csv");
    const std::string kept = "Best check network kept: epoch ";
    const std::size_t at = best.out.find(kept);
    ASSERT_NE(at, std::string::npos) << best.out;
    const int epoch = std::stoi(best.out.substr(at + kept.size()));
    EXPECT_GT(epoch, 1);
    EXPECT_EQ(stopped_epoch(best.out), epoch + 40) << best.out;
    EXPECT_NE(best.out.find("the check error had not improved for 40 epochs."), std::string::npos);
    EXPECT_NE(readfile(dir / "a.log").find("\r\n" + kept + std::to_string(epoch) + "\r\n"),
              std::string::npos);
    EXPECT_EQ(lines_of(readfile(dir / "a.csv"))[0],
              "epoch,summed error,mean squared error,check summed error,check mean squared "
              "error,check share right");
    ok("train 2-2-1 xor.dat --seed 7 --max-error 0 --max-epochs " + std::to_string(epoch - 1) +
       " --save plain.ann");
    const std::unique_ptr<backpropnet> bestnet = network("best.ann");
    const std::unique_ptr<backpropnet> plainnet = network("plain.ann");
    ASSERT_TRUE(bestnet && plainnet);
    EXPECT_EQ(learnt(*bestnet), learnt(*plainnet));
}

TEST_F(NettrainRun, RandomOrderRepeatsWithItsSeed)
{
    ok("train 2-2-1 xor.dat --seed 3 --max-epochs 60 --random --log a.log");
    ok("train 2-2-1 xor.dat --seed 3 --max-epochs 60 --random --log b.log");
    ok("train 2-2-1 xor.dat --seed 3 --max-epochs 60 --log c.log");
    EXPECT_EQ(readfile(dir / "a.log"), readfile(dir / "b.log"));
    EXPECT_NE(readfile(dir / "a.log"), readfile(dir / "c.log"));
}

// The shape, the transfer functions and the parameters reach the network
// file; a saved network trains on with its own rate and momentum unless
// others are given.
TEST_F(NettrainRun, TheOptionsReachTheNetwork)
{
    ok("train 2-3-1 xor.dat --transfer tanh,sigmoid --rate 0.3 --momentum 0.9 --max-epochs 10 "
       "--save t.ann");
    const std::unique_ptr<backpropnet> t = network("t.ann");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->ninput, 2);
    EXPECT_EQ(t->nhidden, 3);
    EXPECT_EQ(t->noutput, 1);
    for (const neuron* n : *t->hiddenfield)
        EXPECT_EQ(n->signal, tanh_signal);
    EXPECT_EQ(t->outfield->at(0)->signal, sigmoid_signal);
    EXPECT_EQ(t->learnrate, 0.3);
    EXPECT_EQ(t->momentum, 0.9);

    ok("train t.ann xor.dat --max-epochs 0 --save own.ann");
    ok("train t.ann xor.dat --max-epochs 0 --rate 0.25 --save given.ann");
    const std::unique_ptr<backpropnet> own = network("own.ann");
    const std::unique_ptr<backpropnet> given = network("given.ann");
    ASSERT_TRUE(own && given);
    EXPECT_EQ(own->learnrate, 0.3);
    EXPECT_EQ(own->momentum, 0.9);
    EXPECT_EQ(given->learnrate, 0.25);
    EXPECT_EQ(given->outfield->at(0)->signal, sigmoid_signal);

    ok("train 2-2-1 xor.dat --max-epochs 0 --save d.ann");
    const std::unique_ptr<backpropnet> d = network("d.ann");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->hiddenfield->at(0)->signal, sigmoid_signal);
    EXPECT_EQ(d->outfield->at(0)->signal, linear_signal);
    EXPECT_EQ(d->learnrate, 0.5);
    EXPECT_EQ(d->momentum, 0.8);
}

// The iteration limit ends the run when the epoch count passes it, as
// gnat3's does; a saved network replaces the one it was read from.
TEST_F(NettrainRun, SavingOverTheNetworkReadIsSave)
{
    ok("train 2-2-1 xor.dat --seed 4 --max-epochs 0 --save n.ann");
    const std::string before = readfile(dir / "n.ann");
    const result r = ok("train n.ann xor.dat --max-error 0 --max-epochs 9 --save n.ann");
    EXPECT_EQ(stopped_epoch(r.out), 10) << r.out;
    EXPECT_NE(r.out.find("the iteration limit 9 was passed"), std::string::npos) << r.out;
    EXPECT_NE(readfile(dir / "n.ann"), before);
    EXPECT_TRUE(network("n.ann"));
}

// A log that cannot be written ends the run with a line naming it; nothing
// else is written after a failed run.
TEST_F(NettrainRun, ALogThatFailsIsTold)
{
    const result full = dir.run("train 2-2-1 xor.dat --log /dev/full --save a.ann");
    EXPECT_EQ(full.exitcode, 1);
    EXPECT_EQ(full.err, "nettrain: /dev/full: cannot be written\n");
    EXPECT_FALSE(fs::exists(dir / "a.ann"));
    // A file-size limit of 512 bytes: the log's first matrices pass it.
    const result limited =
        dir.run("train 2-2-1 xor.dat --log big.log --curve c.csv", "ulimit -f 1;");
    EXPECT_EQ(limited.exitcode, 1);
    EXPECT_EQ(limited.err, "nettrain: big.log: cannot be written\n");
    EXPECT_FALSE(fs::exists(dir / "c.csv"));
}

// Classes: the summary counts the patterns classified right, and Run's CSV
// names the classes as line 2 of the data file does, a name that a
// spreadsheet would run as a formula shown as text.
TEST_F(NettrainRun, ClassesAreCountedAndNamed)
{
    writefile(dir / "two.dat", "Two classes\n4 0.5 0.8 1 0.1 100 classes: -1 =high\n"
                               "0 0 1 0\n0 1 0 1\n1 0 0 1\n1 1 0 1\n");
    const result r = ok("train 2-4-2 two.dat --seed 2 --transfer sigmoid,sigmoid --save n.ann");
    EXPECT_NE(r.out.find("\nClassified right: 4 of 4 (100.0%).\n"), std::string::npos) << r.out;
    ok("run n.ann two.dat --csv r.csv");
    const std::vector<std::string> csv = lines_of(readfile(dir / "r.csv"));
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_TRUE(csv[0].ends_with(",error,desired_class,chosen_class\r")) << csv[0];
    EXPECT_TRUE(csv[1].ends_with(",-1,-1\r")) << csv[1];
    EXPECT_TRUE(csv[4].ends_with(",'=high,'=high\r")) << csv[4];
}

} // namespace
