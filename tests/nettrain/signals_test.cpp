// Ctrl+C while training, and the progress line on a terminal. Each case runs
// the real binary as a child of its own under a time limit.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backprop/startup.hpp"
#include "nettrain/runnettrain.hpp"
#include "networkfiles/networkfile.hpp"

using namespace nettest;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The digits at a maximum error of 0: minutes of training, epochs of a few
// milliseconds, so that a Ctrl+C comes in the middle of the run.
const char* const endless = "--seed 1 --transfer sigmoid,sigmoid --rate 0.1 --max-error 0 "
                            "--max-epochs 100000";

// nettrain started in dir with standard output and error to files there.
class child {
public:
    child(const folder& dir, const std::vector<std::string>& arguments) : dir_(dir)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
            const int in = ::open("/dev/null", O_RDONLY);
            const int out = ::open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            // The test runner may have left SIGINT ignored: a program started
            // from a shell gets it as it should.
            ::signal(SIGINT, SIG_DFL);
            std::vector<char*> argv = {const_cast<char*>(NETTRAIN_BINARY)};
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(NETTRAIN_BINARY, argv.data());
            ::_exit(121);
        }
    }
    ~child()
    {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    void interrupt() const { ::kill(pid_, SIGINT); }

    // Waits until the log holds text, true when it came in time.
    bool wait_for_log(const std::string& text) const
    {
        for (auto until = std::chrono::steady_clock::now() + 60s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms))
            if (readfile(dir_ / "a.log").find(text) != std::string::npos) return true;
        return false;
    }

    // The exit code, or -1 when it did not end within a minute.
    int wait_for_end()
    {
        for (auto until = std::chrono::steady_clock::now() + 60s;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms)) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }

private:
    const folder& dir_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

std::vector<std::string> digits_run(const std::string& more)
{
    std::vector<std::string> a = {"train",  "64-30-10", "digits.dat", "--log", "a.log",
                                  "--save", "a.ann",    "--curve",    "a.csv"};
    std::istringstream words(std::string(endless) + " " + more);
    for (std::string w; words >> w;)
        a.push_back(w);
    return a;
}

class NettrainInterrupt : public testing::Test {
protected:
    static void SetUpTestSuite() { init_toolkit(); }
    NettrainInterrupt() { writefile(dir / "digits.dat", example("digits-train.dat")); }
    folder dir;
};

// The first Ctrl+C stops the run after its epoch, which is logged as a stop,
// and every file is still written.
TEST_F(NettrainInterrupt, TheFirstCtrlCStopsAfterTheEpoch)
{
    child c(dir, digits_run(""));
    ASSERT_TRUE(c.wait_for_log("Event # 5 "));
    c.interrupt();
    EXPECT_EQ(c.wait_for_end(), 0) << readfile(dir / ".err");
    const std::string out = readfile(dir / ".out");
    EXPECT_NE(out.find("Stop was pressed"), std::string::npos) << out;
    const std::string log = readfile(dir / "a.log");
    const std::size_t stop = log.find(" ---- Unexpected Training stop ! -----");
    ASSERT_NE(stop, std::string::npos);
    EXPECT_LT(stop, log.find("Network response: "));
    EXPECT_NE(log.find("Final Weights"), std::string::npos);
    EXPECT_TRUE(read_network_file((dir / "a.ann").string()).network);
    EXPECT_TRUE(fs::exists(dir / "a.csv"));
}

// A second Ctrl+C ends the program with 255: the saved network is then the
// old one or the new one whole, and no temporary file is left.
TEST_F(NettrainInterrupt, ASecondCtrlCEndsAtOnce)
{
    writefile(dir / "a.ann", "old");
    // A wide hidden layer: the epoch that the first Ctrl+C lets finish, and
    // the weights written after it, take far longer than the pause between
    // the two, however loaded the machine; the pause lets the first be taken
    // (two pending Ctrl+C would be one).
    std::vector<std::string> args = digits_run("");
    args[1] = "64-600-10";
    child c(dir, args);
    // The epochs have begun once the log's matrices are written out: the log
    // then stops growing for a long while (its next lines wait in the buffer).
    ASSERT_TRUE(c.wait_for_log("INPUT MATRIX"));
    std::uintmax_t size = 0;
    auto steady = std::chrono::steady_clock::now();
    for (auto until = steady + 60s; std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(10ms)) {
        const std::uintmax_t now = fs::file_size(dir / "a.log");
        if (now != size) {
            size = now;
            steady = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - steady > 300ms) {
            break;
        }
    }
    c.interrupt();
    std::this_thread::sleep_for(20ms);
    c.interrupt();
    EXPECT_EQ(c.wait_for_end(), 255);
    const std::string saved = readfile(dir / "a.ann");
    if (saved != "old") {
        EXPECT_TRUE(read_network_file((dir / "a.ann").string()).network);
    }
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("a.ann.", 0), std::string::npos)
            << entry.path();
}

// On a terminal, standard error shows one line rewritten in place, taken
// away before the summary; in a pipe (every other test) nothing but the
// summary is written.
TEST(NettrainTerminal, ShowsOneProgressLine)
{
    folder dir;
    writefile(dir / "xor.dat", example("xor.dat"));
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::chdir(dir.path().c_str()) != 0) ::_exit(120);
        ::execl(NETTRAIN_BINARY, NETTRAIN_BINARY, "train", "2-2-1", "xor.dat", "--seed", "1",
                "--max-error", "0", "--max-epochs", "100000", static_cast<char*>(nullptr));
        ::_exit(121);
    }
    const auto start = std::chrono::steady_clock::now();
    std::string screen;
    for (auto until = std::chrono::steady_clock::now() + 60s;
         std::chrono::steady_clock::now() < until;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break; // the child closed the terminal
        screen.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(screen.find("\repoch 1  error "), std::string::npos) << screen;
    const std::size_t cleared = screen.rfind("\r\x1b[K");
    ASSERT_NE(cleared, std::string::npos) << screen;
    EXPECT_EQ(screen.find("Stopped at epoch 100001: the iteration limit 100000 was passed"),
              cleared + 4)
        << screen;
    // At most ten drawings a second, the first at once.
    std::size_t drawn = 0;
    for (auto at = screen.find("\repoch "); at != std::string::npos;
         at = screen.find("\repoch ", at + 1))
        ++drawn;
    EXPECT_LE(double(drawn), 10.0 * seconds + 1.0) << seconds << " s";
}

} // namespace
