#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "backprop/layersteps.hpp"
#include "backprop/workerteam.hpp"

namespace {

class WorkerTeam : public ::testing::Test {
protected:
    void TearDown() override
    {
        set_training_threads(default_threads);
        set_threaded_min_work(default_min_work);
    }
    const int default_threads = training_threads();
    const long default_min_work = threaded_min_work();
};

// Many jobs in a row, of several part counts and thread counts (more parts
// than threads, more threads than parts, more parts than one round of the
// team holds): every part of every job runs exactly once, and the call
// returns only when all of them are done.
TEST_F(WorkerTeam, EveryPartRunsOnceBeforeTheCallReturns)
{
    constexpr int jobs = 300;
    for (const int threads : {1, 2, 3, 8})
        for (const int parts : {1, 2, 5, 16, 40}) {
            set_training_threads(threads);
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
            bool complete = true;
            for (int job = 0; job < jobs; ++job) {
                worker_team::run_parts(parts, [&](int part, int n) {
                    if (n == parts) runs[static_cast<std::size_t>(part)].fetch_add(1);
                });
                for (const auto& r : runs)
                    complete = complete && r.load() == job + 1;
            }
            EXPECT_TRUE(complete) << threads << " threads, " << parts << " parts";
        }
}

// A job started inside a part, or from a second thread while the team is
// busy, runs on its own thread instead of waiting for the team.
TEST_F(WorkerTeam, JobsThatFindTheTeamBusyRunOnTheirOwnThread)
{
    set_training_threads(2);
    std::atomic<int> inner{0};
    worker_team::run_parts(2, [&](int, int) {
        worker_team::run_parts(3, [&](int, int) { inner.fetch_add(1); });
    });
    EXPECT_EQ(inner.load(), 6);

    std::atomic<int> total{0};
    const auto caller = [&] {
        for (int job = 0; job < 200; ++job)
            worker_team::run_parts(4, [&](int, int) { total.fetch_add(1); });
    };
    std::thread other(caller);
    caller();
    other.join();
    EXPECT_EQ(total.load(), 2 * 200 * 4);
}

// A child forked after the workers started has none of them: its jobs must
// still finish (on its own thread) instead of waiting for workers that do
// not exist there.
TEST_F(WorkerTeam, ForkedChildFinishesItsJobs)
{
#if defined(GNAT_TESTS_EMULATED)
    GTEST_SKIP() << "qemu's user mode stops on fork in a process with threads";
#endif
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer ends a child of a threaded process that starts threads";
#endif
    set_training_threads(2);
    std::atomic<int> before{0};
    worker_team::run_parts(4, [&](int, int) { before.fetch_add(1); });
    ASSERT_EQ(before.load(), 4);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20); // a hang ends the child with SIGALRM
        std::atomic<int> runs{0};
        for (int job = 0; job < 50; ++job)
            worker_team::run_parts(4, [&](int, int) { runs.fetch_add(1); });
        _exit(runs.load() == 200 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A job is cut into four parts per thread, at most one per eight units: a
// thread count near the top of an int cuts it as any count above the units
// does (four per thread must not wrap round to a single part, or overflow).
TEST_F(WorkerTeam, HugeThreadCountsCutAJobIntoOnePartPerEightUnits)
{
    set_threaded_min_work(1);
    const struct {
        int threads, units, parts;
    } cases[] = {
        {2, 999, 8},         {64, 999, 124},      {1 << 29, 999, 124},
        {1 << 30, 999, 124}, {INT_MAX, 999, 124}, {INT_MAX, 15, 1},
    };
    for (const auto& c : cases) {
        set_training_threads(c.threads);
        EXPECT_EQ(backprop_steps::parts_for(999L * c.units, backprop_steps::step_cost, c.units),
                  c.parts)
            << c.threads << " threads, " << c.units << " units";
    }
}

TEST_F(WorkerTeam, SettingsBelowOneCountAsOne)
{
    set_training_threads(0);
    EXPECT_EQ(training_threads(), 1);
    set_training_threads(-3);
    EXPECT_EQ(training_threads(), 1);
    set_training_threads(6);
    EXPECT_EQ(training_threads(), 6);
    set_threaded_min_work(0);
    EXPECT_EQ(threaded_min_work(), 1);
    set_threaded_min_work(4096);
    EXPECT_EQ(threaded_min_work(), 4096);
}

} // namespace
