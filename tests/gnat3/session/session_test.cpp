// The session driven through a scripted host, with no window and no Qt in the
// program at all: what it tells the user, in which order, and what it logs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "gnat3/session/sessionfixture.hpp"
#include "session/decisionmap.hpp"
#include "session/logproposal.hpp"
#include "session/session.hpp"
#include "support/xorlog.hpp"
#include "textfiles/ioresult.hpp"
#include "training/runerrors.hpp"
#include "training/trainingend.hpp"

namespace {

const std::string stoptitle = "\r\n ---- Unexpected Training stop ! -----\r\n\r\n";
const std::string responsetitle = "\r\nNetwork response: \r\n\r\n";
const std::string weightstitle = "\r\nFinal Weights\r\n\r\n";

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Where each text first stands in the log; npos for one that is missing.
std::vector<std::size_t> places(const std::string& log, const std::vector<std::string>& texts)
{
    std::vector<std::size_t> at;
    for (const std::string& t : texts)
        at.push_back(log.find(t));
    return at;
}

class sessiontest : public sessionfixture {
protected:

    // New 2-2-1, a copy of xor.dat and a fresh log; what the host heard up
    // to here is forgotten.
    void xor_setup(double maxerror, std::int32_t maxiterations)
    {
        write_file(path("xor.dat"), read_file(GNAT_EXAMPLES_DIR "/xor.dat"));
        new_net(2, 2, 1);
        work->files().use_data_file(path("xor.dat"));
        work->files().use_log_file(path("xor.log"), false);
        work->trainparams().maxerror = maxerror;
        work->trainparams().maxiterations = maxiterations;
        host.calls.clear();
        host.statuses.clear();
    }

    std::string closed_log()
    {
        work->files().closelogfile();
        return read_file(path("xor.log"));
    }
};

// Train and Run ask for a network, a data file and a log; without any of
// them they beep, say so, tell the host what is missing (proposing a log only
// when the log alone is) and, when the host completes nothing, touch nothing.
TEST_F(sessiontest, WithoutSetupBeepsSaysSetupNotCompleteAndTellsWhatIsMissing)
{
    struct setup {
        const char* what;
        bool net, data, log;
        const char* missing;
    };
    const setup cases[] = {
        {"nothing", false, false, false, " network data log"},
        {"no network", false, true, true, " network"},
        {"no data file", true, false, true, " data"},
        {"no log file", true, true, false, " log"},
        {"no network, no log file", false, true, false, " network log"},
    };
    write_file(path("xor.dat"), read_file(GNAT_EXAMPLES_DIR "/xor.dat"));
    for (const std::string command : {"Train", "Run"}) {
        for (const setup& c : cases) {
            SCOPED_TRACE(command + ", " + c.what);
            work = std::make_unique<session>(host);
            if (c.net) new_net(2, 2, 1);
            if (c.data) work->files().use_data_file(path("xor.dat"));
            if (c.log) work->files().use_log_file(path("never.log"), false);
            host = scriptedhost{};
            if (command == "Train")
                work->train();
            else
                work->run();
            EXPECT_EQ(host.calls, (std::vector<std::string>{
                                      "beep: ", "status: Setup not complete !",
                                      "setup missing: " + command + ":" + c.missing}));
            ASSERT_EQ(host.missings.size(), 1u);
            const bool logalone = c.net && c.data && !c.log;
            const std::string suffix = command == "Train" ? "-train.log" : "-run.log";
            EXPECT_EQ(host.missings[0].proposal.path, logalone ? path("xor" + suffix) : "");
            EXPECT_EQ(host.eventpasses, 0);
            EXPECT_TRUE(work->idle());
            EXPECT_FALSE(work->files().dataopen());
            EXPECT_FALSE(std::filesystem::exists(path("never.log")));
            EXPECT_FALSE(std::filesystem::exists(path("xor" + suffix)));
        }
    }
}

// The log proposed, once the host takes it, is the log of the command that
// goes on at once: Train and Run each write theirs beside the data file, a
// file already there first replaced.
TEST_F(sessiontest, ProposedLogTakenByTheHostIsWrittenByTheCommand)
{
    struct command {
        const char* name;
        const char* log;
        bool there; // a file of that name is there before
        const char* status;
        const char* firstline;
    };
    const command cases[] = {
        {"Train", "xor-train.log", false, "Trained !", "IO MATRIX"},
        {"Run", "xor-run.log", true, "Run Complete", "------ Run Start ------"},
    };
    for (const command& c : cases) {
        SCOPED_TRACE(c.name);
        xor_setup(0.1, 20000);
        work->files().closelogfile();
        if (c.there) write_file(path(c.log), "old\r\n");
        host.complete_setup = [&](const missingsetup& m) {
            EXPECT_EQ(m.proposal.path, path(c.log));
            EXPECT_EQ(m.proposal.exists, c.there);
            EXPECT_TRUE(m.proposal.whynot.empty());
            work->files().use_log_file(m.proposal.path, false);
            return true;
        };
        if (std::string(c.name) == "Train")
            work->train();
        else
            work->run();
        EXPECT_EQ(host.missings.size(), 1u);
        EXPECT_TRUE(host.errors.empty());
        ASSERT_FALSE(host.statuses.empty());
        EXPECT_EQ(host.statuses.back(), c.status);
        work->files().closelogfile();
        const std::string log = read_file(path(c.log));
        EXPECT_NE(log.find(c.firstline), std::string::npos) << log.substr(0, 80);
        EXPECT_EQ(log.find("old"), std::string::npos);
        host = scriptedhost{};
    }
}

// No log is proposed that breaks a log's rules: the data or check file in
// use (by name or through a link), anything but a regular file or a new one,
// a folder that cannot be written. The host is told why.
TEST_F(sessiontest, ProposedLogNeverBreaksTheRulesOfALog)
{
    struct refusal {
        const char* what;
        std::function<void()> make; // puts the obstacle in place
        std::string data;           // the data file's name
        std::string whynot;
    };
    const std::string proposed = path("xor-train.log");
    const refusal cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(proposed.c_str(), 0600), 0); }, path("xor.dat"),
         proposed + " is a FIFO"},
        {"a folder", [&] { std::filesystem::create_directory(proposed); }, path("xor.dat"),
         proposed + " is a folder"},
        {"a link to the data file",
         [&] { std::filesystem::create_symlink(path("xor.dat"), proposed); }, path("xor.dat"),
         proposed + " is the data file in use"},
        {"the check file",
         [&] {
             write_file(proposed, read_file(GNAT_EXAMPLES_DIR "/xor.dat"));
             work->checkfile().use(proposed);
         },
         path("xor.dat"), proposed + " is the check file in use"},
        // Not even root may create a file there.
        {"a folder that cannot be written", [] {}, "/proc/self/xor.dat",
         "the folder /proc/self cannot be written"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(proposed);
        xor_setup(0.1, 20000);
        work->files().closelogfile();
        work->checkfile().close();
        work->files().use_data_file(c.data);
        c.make();
        host = scriptedhost{};
        work->train();
        ASSERT_EQ(host.missings.size(), 1u);
        EXPECT_EQ(host.missings[0].proposal.path, "");
        EXPECT_EQ(host.missings[0].proposal.whynot, c.whynot);
        EXPECT_TRUE(work->idle());
    }
}

// A whole Train on XOR: the host hears the run begin and end around the
// work, then the parameters, "Trained !", the results and why it ended; the
// log holds its sections in their order.
TEST_F(sessiontest, TrainOnXorTellsTheHostAndLogsItsSectionsInOrder)
{
    xor_setup(0.1, 20000);
    work->train();

    const std::string end = work->training_end().cause == stopcause::maxerror
                                ? "end: " + describe(work->training_end())
                                : "end: <not the maximum error>";
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "run state changed: ",
                              "status: Training",
                              "parameters: ",
                              "status: Trained !",
                              "results: Train on " + path("xor.dat"),
                              end,
                              "run state changed: ",
                          }));
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(host.resultrows, 4u);
    EXPECT_GT(host.progresses, 0);
    EXPECT_TRUE(work->idle());
    EXPECT_TRUE(work->changed());
    const std::int32_t epochs = work->training_end().epoch;
    EXPECT_GT(epochs, 1);
    EXPECT_LE(epochs, 20000);
    EXPECT_EQ(static_cast<std::int32_t>(work->curve().epochs()), epochs);

    const std::string log = closed_log();
    EXPECT_TRUE(log.starts_with(xor_matrices_log));
    const std::vector<std::size_t> at =
        places(log, {xor_matrices_log, "Event # ", responsetitle, weightstitle});
    for (std::size_t k = 1; k < at.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(at[k], std::string::npos);
        EXPECT_LT(at[k - 1], at[k]);
    }
    EXPECT_EQ(log.find("Unexpected"), std::string::npos);
    EXPECT_TRUE(log.ends_with("\r\n \r\n\r\n"));
}

// Stop pressed at an event pass: the run ends after that epoch with
// "Unexpected stop", and the log's stop title stands before the answers.
TEST_F(sessiontest, StopAtAnEventPassEndsWithUnexpectedStop)
{
    // Far more epochs than run before the first event pass.
    xor_setup(0.0, 5'000'000);
    bool trainingwhenstopped = false;
    host.during_event_pass = [&] {
        if (host.eventpasses > 1) return;
        trainingwhenstopped = work->state() == runstate::training;
        work->stop();
        EXPECT_EQ(work->state(), runstate::stopping);
    };
    work->train();

    EXPECT_TRUE(trainingwhenstopped);
    EXPECT_EQ(host.statuses,
              (std::vector<std::string>{"Training", "Stopped", "Unexpected stop"}));
    EXPECT_TRUE(host.errors.empty());
    EXPECT_TRUE(work->idle());
    EXPECT_EQ(work->training_end().cause, stopcause::stopped);
    EXPECT_LT(work->training_end().epoch, 5'000'000);

    const std::string log = closed_log();
    EXPECT_NE(log.find(stoptitle + responsetitle), std::string::npos);
    EXPECT_EQ(log.find(stoptitle), log.rfind(stoptitle));
    EXPECT_NE(log.find(weightstitle), std::string::npos);
}

// A data file that cannot be trained on is refused before the log is
// touched: the reason as an error and "Error", or, for longer lines the
// user declines, the question alone.
TEST_F(sessiontest, RefusedDataFileLeavesTheLogAndTheNetwork)
{
    struct refusal {
        const char* what;
        std::string data;
        std::vector<bool> answers;
        std::vector<std::string> errors;
        std::vector<std::string> statuses;
        std::size_t confirms;
    };
    const refusal cases[] = {
        {"not a number",
         "t\r\np\r\n0 0 0\r\n0 x 1\r\n",
         {},
         {"Error reading datafile ! Line 4 holds \"x\", which is not a number."},
         {"Error"},
         0},
        {"a line too short",
         "t\r\np\r\n0 0 0\r\n0 1\r\n",
         {},
         {"Error reading datafile ! Line 4 holds 2 numbers; the network needs 3 (2 inputs and 1 "
          "output)."},
         {"Error"},
         0},
        {"longer lines declined", "t\r\np\r\n0 0 0\r\n0 1 1 7\r\n", {false}, {}, {}, 1},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.what);
        xor_setup(0.1, 20000);
        work->set_changed(false);
        write_file(path("xor.dat"), c.data);
        write_file(path("xor.log"), "kept\r\n");
        host.errors.clear();
        host.confirms.clear();
        host.answers = c.answers;
        work->train();

        EXPECT_EQ(host.errors, c.errors);
        EXPECT_EQ(host.statuses, c.statuses);
        ASSERT_EQ(host.confirms.size(), c.confirms);
        if (c.confirms > 0) {
            EXPECT_TRUE(host.confirms[0].starts_with(
                "More numbers than the network takes / Line 4 of " + path("xor.dat")));
        }
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "run state changed: "), 0);
        EXPECT_TRUE(work->idle());
        EXPECT_FALSE(work->changed());
        EXPECT_FALSE(work->files().dataopen());
        EXPECT_EQ(closed_log(), "kept\r\n");
    }
}

} // namespace

// The decision map's patterns come from the data file: read a line at a
// time, only from a regular file, so that a FIFO returns nothing at once and
// a line of zero bytes gigabytes long is not held in memory.
TEST_F(sessiontest, DecisionMapPatternsNeverWaitForAFifoNorReadAHugeLine)
{
    write_file(path("two.dat"), "t\np\n0 1 1\n0.5 0.25\n7\n");
    const std::vector<resultstable::row> rows = read_patterns(path("two.dat"), 2, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].inputs, (std::vector<double>{0, 1}));
    EXPECT_EQ(rows[0].desired, (std::vector<double>{1}));
    EXPECT_EQ(rows[1].inputs, (std::vector<double>{0.5, 0.25}));
    EXPECT_TRUE(rows[1].desired.empty());

    ASSERT_EQ(::mkfifo(path("fifo.dat").c_str(), 0600), 0);
    EXPECT_TRUE(read_patterns(path("fifo.dat"), 2, 1).empty());

    write_file(path("huge.dat"), "t\np\n0 1 1\n0 1 ");
    std::filesystem::resize_file(path("huge.dat"), std::uintmax_t{5} << 30);
    EXPECT_EQ(read_patterns(path("huge.dat"), 2, 1).size(), 1u);
}

// The log offered beside the data file names the command once, however the
// data file is named.
TEST_F(sessiontest, TheOfferedLogNamesTheCommandOnce)
{
    const std::pair<const char*, const char*> cases[][2] = {
        {{"digits.dat", "digits-train.log"}, {"digits.dat", "digits-run.log"}},
        {{"digits-train.dat", "digits-train.log"}, {"digits-train.dat", "digits-train-run.log"}},
        {{"digits-test.dat", "digits-test-train.log"}, {"digits-test.dat", "digits-test-run.log"}},
    };
    const auto nobody = [](const std::string&) { return std::string(); };
    for (const auto& c : cases) {
        EXPECT_EQ(propose_log(path(c[0].first), "-train.log", nobody).path, path(c[0].second));
        EXPECT_EQ(propose_log(path(c[1].first), "-run.log", nobody).path, path(c[1].second));
    }
}
