/*
 * Runs whole trainings of the xortrain binary and checks its window and bp2.log: the stopping
 * rules (Maxerr, Maxcount, the quit key), keys that change the rate, saving and reloading net.stm,
 * reloads that fail or bring a network of another shape, a failed save, and SIGINT. Keys reach the
 * program through folder::run as standard input, and the program reads one key after each epoch.
 * statuslines picks the window's one line per epoch out of the output, and counting those lines
 * tells how many epochs ran. One test builds a backpropnet in-process and writes it to net.stm
 * with write_network_file.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "backprop/startup.hpp"
#include "networkfiles/networkfile.hpp"
#include "xortrain/runxortrain.hpp"

using namespace xortest;

namespace {

std::string datafile(const std::string& parameters)
{
    // Four XOR patterns, each with 2 inputs and 1 desired output, under the title XOR.
    return "XOR\r\n" + parameters + "\r\n0 0 0\r\n0 1 1\r\n1 0 1\r\n1 1 0\r\n";
}

// The status lines of the window, in a pipe one per epoch: event count,
// error sum and learning rate.
struct statusline {
    long events;
    std::string errsum;
    std::string rate;
};

std::vector<statusline> statuslines(const std::string& out)
{
    // The line must match whole: up to nine spaces, the event count, the error sum with 14
    // decimals and the rate with 10 decimals, as in "         4  0.12345678901234  0.5000000000".
    static const std::regex line(R"(^ {0,9}(\d+) *(-?\d+\.\d{14}) *(-?\d+\.\d{10})$)");
    std::vector<statusline> lines;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string text = out.substr(start, end - start);
        std::smatch m;
        // Lines that do not match, such as prompts and messages, are skipped. The error sum and
        // rate stay as text, so tests compare the exact printed decimals.
        if (std::regex_match(text, m, line)) lines.push_back({std::stol(m[1]), m[2], m[3]});
        // When the output has no final newline, end + 1 passes the end of the string and ends the
        // loop.
        start = end + 1;
    }
    return lines;
}

TEST(XortrainTraining, MaxerrStopsAfterTheFirstEpochAndTheLogHasItsLayout)
{
    folder dir;
    // A Maxerr of 100 is met after the first epoch, so there is one status line showing 4 events,
    // one per pattern.
    writefile(dir / "xor.dat", datafile("4 0.5 0.9 1 100 1000"));
    const result r = dir.run();
    ASSERT_EQ(r.exitcode, 0) << r.err;
    const auto status = statuslines(r.out);
    ASSERT_EQ(status.size(), 1u) << r.out;
    EXPECT_EQ(status[0].events, 4);
    EXPECT_EQ(status[0].rate, "0.5000000000");

    // A number printed 8 wide with 4 decimals, for example "  0.0100".
    const std::string real8_4 = R"( {0,3}-?\d+\.\d{4})";
    const std::string row6 = "(?:" + real8_4 + "){6}\r\n";
    // Six rows of six numbers followed by a blank line, which makes a 6 x 6 weight matrix and
    // therefore N = 6.
    const std::string weights = "(?:" + row6 + "){6}\r\n";
    const std::string layout =
        "XOR\r\n\r\n \r\n\r\n"
        "       4 lines  of IO data. \r\n"
        "Lcoeff=     0.50 Momentum=     0.90 Kmod    =   1.00 Maxerr= 100.000000 Maxcount=  "
        "1000\r\n"
        "\r\n \r\n\r\n" +
        weights + "IO MATRIX\r\n(?:(?:" + real8_4 +
        "){3}\r\n){4}\r\n"
        "DESIRED MATRIX\r\n(?:" +
        real8_4 +
        "\r\n){4}\r\n"
        "INPUT MATRIX\r\n(?:(?:" +
        real8_4 +
        "){2}\r\n){4}\r\n"
        "\r\nFinal Weights\r\n\r\n" +
        weights +
        "\r\nNetwork response: \r\n\r\n"
        "(?:\r\n inputvec  :(?: {0,4}-?\\d+\\.\\d{2}){2} response : {0,4}-?\\d+\\.\\d{3}){4}";
    const std::string log = readfile(dir / "bp2.log");
    // regex_match must cover the whole log: header, starting weights, the IO, DESIRED and INPUT
    // matrices, the final weights and four response lines.
    EXPECT_TRUE(std::regex_match(log, std::regex(layout))) << log;
    EXPECT_NE(log.find("\r\n inputvec  :    0.00    1.00 response : "), std::string::npos);

    // The network's first weights: exactly the nine allowed ones are non-zero.
    const std::size_t first = log.find("\r\n\r\n \r\n\r\n", 10) + 9;
    int zeros = 0;
    for (std::size_t k = 0; k < 36; ++k)
        if (log.compare(first + 8 * k + (k / 6) * 2, 8, "  0.0000") == 0) ++zeros;
    // With N = 6 and two inputs and one output there are two hidden neurons, which gives 4 + 2 + 2
    // + 1 = 9 allowed weights among 36. GE allows for an allowed weight that also prints as
    // 0.0000.
    EXPECT_GE(zeros, 27);

    EXPECT_NE(r.out.find("\nUpdating logfile...\n"), std::string::npos);
    // $ anchors the pattern at the end, so "Done." must be the window's last line.
    EXPECT_TRUE(
        std::regex_search(r.out, std::regex("\n\\d+ after initialized\n\n-?\\d+ USED\n"
                                            "Cleaning up...\n\n\\d+ after cleanup        0 lost\n"
                                            "Press return...\nDone.\n$")))
        << r.out;
}

struct countcase {
    const char* parameters;
    long lastevents;
    const char* lastprogress; // the last "Event # " line, or "" for none
};

class XortrainMaxcount : public ::testing::TestWithParam<countcase> {};

TEST_P(XortrainMaxcount, StopsWhenTheEventCountPassesMaxcount)
{
    const countcase c = GetParam();
    folder dir;
    writefile(dir / "xor.dat", datafile(c.parameters));
    const result r = dir.run();
    ASSERT_EQ(r.exitcode, 0) << r.err;
    const auto status = statuslines(r.out);
    ASSERT_FALSE(status.empty()) << r.out;
    EXPECT_EQ(status.back().events, c.lastevents);
    // Each epoch presents all four patterns, so the number of epochs is events / 4.
    EXPECT_EQ(static_cast<long>(status.size()), c.lastevents / 4);
    const std::string log = readfile(dir / "bp2.log");
    const std::size_t last = log.rfind("Event # ");
    // An empty lastprogress means the log has no progress line at all.
    if (*c.lastprogress == 0) {
        EXPECT_EQ(last, std::string::npos);
    } else {
        ASSERT_NE(last, std::string::npos);
        EXPECT_TRUE(std::regex_match(
            log.substr(last, log.find("\r\n", last) - last),
            std::regex(std::string("Event # ") + c.lastprogress + R"( {0,4}\d+\.\d{6})")))
            << log.substr(last, 40);
    }
}

// The run stops at the first epoch end whose count passes Maxcount. With 0 or 3 that is 4, with 20
// it is 24 (six epochs), and with 100 it is 104 (26 epochs).
INSTANTIATE_TEST_SUITE_P(Counts, XortrainMaxcount,
                         ::testing::Values(countcase{"4 0.5 0.9 1 0 0", 4, ""},
                                           countcase{"4 0.5 0.9 1 0 3", 4, ""},
                                           countcase{"4 0.5 0.9 1 0 20", 24, "20"},
                                           countcase{"4 0.5 0.9 1 0 100", 104, "100"}));

TEST(XortrainTraining, QuitKeyStopsWithTheStoppedLine)
{
    folder dir;
    // Maxerr 0 is never met and 30000 is far off, so only keys end the run.
    writefile(dir / "xor.dat", datafile("4 0.5 0.9 1 0 30000"));
    const result r = dir.run("xq");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    const auto status = statuslines(r.out);
    // "x" lets training go on after epoch 1, and "q" stops it after epoch 2.
    ASSERT_EQ(status.size(), 2u);
    EXPECT_NE(r.out.find("\n         Stopped...\n\nUpdating logfile..."), std::string::npos)
        << r.out;
}

TEST(XortrainTraining, ThreeSlowerKeysGiveThreeTenthsOfTheRate)
{
    folder dir;
    writefile(dir / "xor.dat", datafile("4 0.5 0.9 1 0 30000"));
    // Each "l" scales the next epoch's rate by 0.7: 0.5, 0.35, 0.245, 0.1715. "Q" ends the run
    // after the fourth epoch.
    const result r = dir.run("lllQ");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    const auto status = statuslines(r.out);
    ASSERT_EQ(status.size(), 4u);
    EXPECT_EQ(status[0].rate, "0.5000000000");
    EXPECT_EQ(status[1].rate, "0.3500000000");
    EXPECT_EQ(status[3].rate, "0.1715000000");
}

TEST(XortrainTraining, ReloadContinuesFromTheSavedNetwork)
{
    folder dir;
    writefile(dir / "xor.dat", datafile("4 0.5 0.9 1 0 30000"));
    // Save after epoch 1, speed up after epoch 2, reload after epoch 3, stop
    // after 4: epoch 4 starts from exactly the state epoch 2 started from.
    const result r = dir.run("wLrq");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    const auto status = statuslines(r.out);
    ASSERT_EQ(status.size(), 4u) << r.out;
    // The "L" read after epoch 2 raises epoch 3's rate to 0.65.
    EXPECT_EQ(status[2].rate, "0.6500000000");
    EXPECT_NE(status[2].errsum, status[1].errsum);
    // The reload restores the weights and rate saved after epoch 1, so epoch 4 repeats epoch 2's
    // error sum to the last digit.
    EXPECT_EQ(status[3].errsum, status[1].errsum);
    EXPECT_EQ(status[3].rate, "0.5000000000");
    // The saved file's size for this network.
    EXPECT_EQ(std::filesystem::file_size(dir / "net.stm"), 1194u);
}

struct reloadcase {
    const char* what;
    const char* content; // nullptr: no net.stm at all
};

class XortrainBadReload : public ::testing::TestWithParam<reloadcase> {};

TEST_P(XortrainBadReload, KeepsTheOldNetworkAndGoesOn)
{
    folder dir;
    writefile(dir / "xor.dat", datafile("4 0.5 0.9 1 0 30000"));
    // With nullptr no net.stm exists. "cut" is a few bytes that end too early to be a network.
    if (GetParam().content) writefile(dir / "net.stm", GetParam().content);
    const result r = dir.run("rxq");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    EXPECT_NE(r.out.find("Could not read NET.STM"), std::string::npos) << r.out;
    // Three epochs run, one after each of "r", "x" and "q", which shows that the failed reload did
    // not stop training.
    EXPECT_EQ(statuslines(r.out).size(), 3u);
    EXPECT_NE(r.out.find("Done."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, XortrainBadReload,
                         ::testing::Values(reloadcase{"missing", nullptr},
                                           reloadcase{"text", "not a network\r\n"},
                                           reloadcase{"cut", "\x8a\x2c\x06\x00\x06"}));

TEST(XortrainTraining, ReloadedNetworkOfAnotherShapeTrainsOnAndReportsEveryOutput)
{
    // The toolkit is set up before a network is built in this process.
    init_toolkit();
    folder dir;
    writefile(dir / "xor.dat", datafile("4 0.5 0.9 1 0 30000"));
    // Three inputs where the patterns give two, and two outputs where they give one.
    backpropnet other(3, 4, 2, 0.5, 0.9);
    ASSERT_TRUE(write_network_file((dir / "net.stm").string(), other).ok);
    // Wrong input lengths and a second output only set error codes.
    const result r = dir.run("rxq");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(statuslines(r.out).size(), 3u);
    const std::string log = readfile(dir / "bp2.log");
    // The last response line must show two output values.
    EXPECT_TRUE(std::regex_search(
        log,
        std::regex(
            R"(\r\n inputvec  :    1\.00    1\.00 response : {0,4}-?\d+\.\d{3} {0,4}-?\d+\.\d{3}$)")))
        << log.substr(log.size() - 200);
}

TEST(XortrainTraining, FailedSaveKeepsTrainingAndSays)
{
    folder dir;
    writefile(dir / "xor.dat", datafile("4 0.5 0.9 1 0 30000"));
    // A directory named net.stm makes the save fail, and it must still be there afterwards.
    std::filesystem::create_directory(dir / "net.stm");
    const result r = dir.run("wq");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    EXPECT_NE(r.out.find("Could not save NET.STM"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "net.stm"));
}

TEST(XortrainTraining, InterruptEndsWithCode255)
{
    folder dir;
    writefile(dir / "xor.dat", datafile("4 0.5 0.9 1 0 30000"));
    int keys[2];
    // The child reads its keys from this pipe. While the parent holds the write end open, the key
    // read after the first epoch blocks.
    ASSERT_EQ(pipe(keys), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(keys[0], STDIN_FILENO);
        close(keys[1]);
        const int out = open((dir / ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        // The exit codes 99 and 98 mark setup failures in the child and cannot be confused with
        // 255.
        if (chdir(dir.path().c_str()) != 0) _exit(99);
        execl(XORTRAIN_BINARY, XORTRAIN_BINARY, static_cast<char*>(nullptr));
        _exit(98);
    }
    close(keys[0]);
    // The key test waits on the open pipe after the first epoch.
    for (int k = 0; k < 200 && readfile(dir / ".out").find("Initializing") == std::string::npos;
         ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Gives training time to reach its wait for a key before the signal is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The signal arrives while the program waits on the pipe, and it must then exit with 255.
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    close(keys[1]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 255);
}

} // namespace
