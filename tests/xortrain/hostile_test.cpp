// xortrain against hostile and clumsy inputs: damaged or odd files in its
// folder, failing writes, signals. Each case runs the real binary under a
// time limit, so a hang fails the case instead of the whole suite.

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "xortrain/runxortrain.hpp"

using namespace xortest;
namespace fs = std::filesystem;

namespace {

const std::string xordata = "XOR\r\n4 0.5 0.9 1 0.05 200\r\n0 0 0\r\n0 1 1\r\n1 0 1\r\n1 1 0\r\n";

std::string manypatterns(int lines)
{
    std::string text = "t\r\n4 0.5 0.9 1 0.05 0\r\n";
    for (int i = 0; i < lines; ++i)
        text += "0 1 1\n";
    return text;
}

struct hostilecase {
    const char* name;
    std::string data;    // xor.dat, when not empty
    const char* setup;   // shell commands run in the folder first
    const char* keys;    // standard input
    const char* command; // how xortrain is started; $B is the binary
    int exitcode;
    const char* out; // expected in the window
    const char* err; // expected on standard error
    std::function<void(const folder&)> files = {};
};

// The text as one single-quoted shell word.
std::string quoted(const std::string& text)
{
    std::string word = "'";
    for (const char ch : text)
        word += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return word + "'";
}

// The command's exit code, or -1 when the time limit ended it.
result runcase(const folder& dir, const hostilecase& c)
{
    writefile(dir / ".keys", c.keys);
    const std::string command = "cd " + quoted(dir.path().string()) +
                                " && B='" XORTRAIN_BINARY "' && export B && " + c.setup + " && { " +
                                c.command + "; echo $? >.rc; }";
    // The whole case in a time limit of its own: a blocked open or an endless
    // loop ends as a failure instead of hanging the suite.
    std::system(("timeout -s KILL 60 sh -c " + quoted(command)).c_str());
    result r;
    const std::string rc = readfile(dir / ".rc");
    r.exitcode = rc.empty() ? -1 : std::stoi(rc);
    r.out = readfile(dir / ".out");
    r.err = readfile(dir / ".err");
    return r;
}

void PrintTo(const hostilecase& c, std::ostream* os) { *os << c.name; }

class XortrainHostile : public testing::TestWithParam<hostilecase> {};

TEST_P(XortrainHostile, EndsSoundly)
{
    const hostilecase& c = GetParam();
    folder dir;
    if (!c.data.empty()) writefile(dir / "xor.dat", c.data);
    const result r = runcase(dir, c);
    EXPECT_EQ(r.exitcode, c.exitcode) << r.out << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    if (c.files) c.files(dir);
}

// The log holds its title and parameters and nothing past them.
void logstopsafterparameters(const folder& dir)
{
    const std::string log = readfile(dir / "bp2.log");
    EXPECT_EQ(log.rfind("t\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("Maxcount=     0"), std::string::npos) << log;
    EXPECT_EQ(log.find("MATRIX"), std::string::npos) << log;
}

const hostilecase hostilecases[] = {
    {"PatternsOneTooManyForAMatrix", manypatterns(16381), "true", "", "$B <.keys >.out 2>.err", 1,
     "XOR.DAT holds more than 16380 pattern lines: too many to train on.", "",
     logstopsafterparameters},
    {"PatternsPastTheSixteenBitCount", manypatterns(40000), "true", "", "$B <.keys >.out 2>.err", 1,
     "more than 16380 pattern lines", "", logstopsafterparameters},
    {"PatternsUpToTheLimitTrain", manypatterns(16380), "true", "", "$B <.keys >.out 2>.err", 0,
     "Done.", ""},
    {"LogOnAFullDevice", xordata, "ln -s /dev/full bp2.log", "", "$B <.keys >.out 2>.err", 101,
     "Updating logfile...", "Runtime error 101 at 0000:0000."},
    {"LogPastTheFileSizeLimit", xordata, "true", "", "(ulimit -f 1; exec $B) <.keys >.out 2>.err",
     101, "", "Runtime error 101 at 0000:0000."},
    {"SavePastTheFileSizeLimit", xordata, "true", "wq",
     "(ulimit -f 1; exec $B) <.keys >.out 2>.err", 101,
     "Could not save NET.STM: the file would be larger than this process may write",
     "Runtime error 101",
     [](const folder& dir) {
         EXPECT_FALSE(fs::exists(dir / "net.stm"));
         for (const auto& entry : fs::directory_iterator(dir.path()))
             EXPECT_EQ(entry.path().filename().string().rfind("net.stm.", 0), std::string::npos)
                 << "temporary file left: " << entry.path();
     }},
    {"ReloadFromAFifoWithoutWriter", xordata, "mkfifo net.stm", "rq", "$B <.keys >.out 2>.err", 0,
     "Could not read NET.STM (the file is not a regular file); training goes on.", ""},
    {"ScreenClosedEarlyKeepsTheLog", xordata, "true", "", "$B <.keys 2>.err | head -c 10 >.out", 0,
     "       4 l", "",
     [](const folder& dir) {
         // The whole log: four answers, the last one ending it.
         const std::string log = readfile(dir / "bp2.log");
         std::size_t answers = 0;
         for (auto at = log.find(" response : "); at != std::string::npos;
              at = log.find(" response : ", at + 1))
             ++answers;
         EXPECT_EQ(answers, 4u) << log;
         EXPECT_EQ(log.rfind(" response : "), log.size() - 20) << log;
     }},
    {"LogIsTheDataFileByAHardLink", xordata, "ln xor.dat bp2.log", "", "$B <.keys >.out 2>.err", 1,
     "Could not open BP2.LOG: it is the data file XOR.DAT", "",
     [](const folder& dir) { EXPECT_EQ(readfile(dir / "xor.dat"), xordata); }},
    {"LogIsTheDataFileByASymbolicLink", xordata, "ln -s xor.dat bp2.log", "",
     "$B <.keys >.out 2>.err", 1, "Could not open BP2.LOG", "",
     [](const folder& dir) { EXPECT_EQ(readfile(dir / "xor.dat"), xordata); }},
    {"SaveThroughADanglingLinkCreatesItsTarget", xordata, "ln -s saved.stm net.stm", "wq",
     "$B <.keys >.out 2>.err", 0, "Stopped...", "",
     [](const folder& dir) {
         EXPECT_TRUE(fs::is_symlink(dir / "net.stm"));
         EXPECT_EQ(fs::file_size(dir / "saved.stm"), 1194u);
     }},
    {"SaveThroughALinkIntoAMissingFolder", xordata, "ln -s nowhere/saved.stm net.stm", "wq",
     "$B <.keys >.out 2>.err", 0, "Could not save NET.STM: the folder does not exist", ""},
    {"SaveThroughALoopOfLinks", xordata, "ln -s loop net.stm && ln -s net.stm loop", "wq",
     "$B <.keys >.out 2>.err", 0, "Could not save NET.STM: the link cannot be followed", ""},
    // The log's open must not wait for a reader, nor its writes for one that
    // is slow: a FIFO is refused, with a reader too (the second case: the
    // program itself holds the read end, as any reader would).
    {"LogIsAFifo", xordata, "mkfifo bp2.log", "", "$B <.keys >.out 2>.err", 1,
     "Could not open BP2.LOG: it is not a regular file\n", "",
     [](const folder& dir) { EXPECT_TRUE(fs::is_fifo(dir / "bp2.log")); }},
    {"LogIsAFifoWithAReader", xordata, "mkfifo bp2.log && exec 3<>bp2.log", "",
     "$B <.keys >.out 2>.err", 1, "Could not open BP2.LOG: it is not a regular file\n", ""},
    {"LogIsAFolder", xordata, "mkdir bp2.log", "", "$B <.keys >.out 2>.err", 1,
     "Could not open BP2.LOG: it is a folder\n", ""},
    {"LogIsTheNullDevice", xordata, "ln -s /dev/null bp2.log", "", "$B <.keys >.out 2>.err", 0,
     "Done.", ""},
    {"DataFileThatNeverEnds", "", "ln -s /dev/zero xor.dat", "", "$B <.keys >.out 2>.err", 1,
     "Could not open XOR.DAT", ""},
    {"DataFileIsAFifo", "", "mkfifo xor.dat", "", "$B <.keys >.out 2>.err", 1,
     "Could not open XOR.DAT", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, XortrainHostile, testing::ValuesIn(hostilecases),
                         [](const testing::TestParamInfo<hostilecase>& info) {
                             return std::string(info.param.name);
                         });

// Runs xortrain on a terminal of its own, sends it a signal while it trains,
// and gives the terminal's local modes after it ended.
struct signalledrun {
    int status = 0;
    tcflag_t lflag = 0;
};

signalledrun signalwhiletraining(const folder& dir, int signo)
{
    writefile(dir / "xor.dat",
              "XOR\r\n4 0.5 0.9 1 0 32000\r\n0 0 0\r\n0 1 1\r\n1 0 1\r\n1 1 0\r\n");
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        if (::chdir(dir.path().c_str()) != 0) _exit(127);
        ::execl(XORTRAIN_BINARY, XORTRAIN_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    signalledrun run;
    if (child < 0) return run;
    // Drain the terminal all along, as a screen would, so that the program
    // never blocks on its output: first until training runs (and the
    // terminal is raw), then, after the signal, until the program has ended.
    std::string seen;
    const auto drain = [&] {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) return;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (seen.find("Initializing structures") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        drain();
    ::kill(child, signo);
    while (::waitpid(child, &run.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &run.status, 0);
            break;
        }
        drain();
    }
    termios modes{};
    if (::tcgetattr(master, &modes) == 0) run.lflag = modes.c_lflag;
    ::close(master);
    return run;
}

class XortrainSignal : public testing::TestWithParam<int> {};

TEST_P(XortrainSignal, EndingSignalGivesTheTerminalBack)
{
    folder dir;
    const signalledrun run = signalwhiletraining(dir, GetParam());
    EXPECT_TRUE(WIFSIGNALED(run.status) || WIFEXITED(run.status)) << run.status;
    EXPECT_NE(run.lflag & ECHO, 0u) << "echo left off";
    EXPECT_NE(run.lflag & ICANON, 0u) << "terminal left raw";
}

INSTANTIATE_TEST_SUITE_P(Signals, XortrainSignal, testing::Values(SIGQUIT, SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
