#include "backprop/workerteam.hpp"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> wanted_threads{0}; // 0: not set, the core count
std::atomic<long> min_work{1L << 18};

// A hint to the processor that this thread is spinning.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Waits until a changes from old: spins for a short while first (the next
// job of a training run comes within microseconds, and waking a sleeping
// thread takes longer), then sleeps, leaving the core to whoever else needs
// it on a busy machine.
template <class T> T await_change(const std::atomic<T>& a, T old)
{
    constexpr auto spin_time = std::chrono::microseconds(50);
    const auto start = std::chrono::steady_clock::now();
    for (int turn = 1;; ++turn) {
        const T now = a.load(std::memory_order_acquire);
        if (now != old) return now;
        relax();
        if (turn % 64 == 0 && std::chrono::steady_clock::now() - start > spin_time) break;
    }
    for (;;) {
        a.wait(old, std::memory_order_acquire);
        const T now = a.load(std::memory_order_acquire);
        if (now != old) return now;
    }
}

// The parts of a job are claimed one at a time. Each thread of the team
// first takes parts of its own, the t-th of T nearly equal runs of
// consecutive parts: a training run's successive jobs then give each thread
// the same weights, which stay in its core's cache, and neighbouring parts
// (neighbouring columns of a weight row, whose boundary may share a cache
// line) go to one thread but at T - 1 boundaries. Then it takes whatever is
// left, so that a worker the system has not scheduled (a busy machine) holds
// up nothing but the part it has already taken. claim_ holds the job's
// number (high 32 bits) and a bit for each part still unclaimed (low 32
// bits); a thread reads the job only after it has claimed a part of it, and
// the job stays posted until every part is done, so it reads the job the
// part belongs to. Jobs of more parts than bits go in rounds.
constexpr int max_round_parts = 32;

class team {
public:
    ~team() { stop(); }

    // Runs a job in parts with up to parts - 1 workers; false when the team
    // is busy with another thread's job or has no worker.
    bool run(int parts, worker_team::part_function f, void* context)
    {
        std::unique_lock lock(busy_, std::try_to_lock);
        if (!lock.owns_lock() || hire(std::min(parts, training_threads()) - 1) == 0) return false;
        for (int first = 0; first < parts; first += max_round_parts)
            run_round(f, context, first, std::min(max_round_parts, parts - first), parts);
        return true;
    }

    // After fork the child has no workers: the old ones are forgotten, not
    // joined (their threads do not exist there).
    void forget_workers()
    {
        for (std::thread& t : workers_)
            new (&t) std::thread(); // the old object is abandoned, not destroyed
        workers_.clear();
        new (&busy_) std::mutex();
        quitting_.store(false);
    }

private:
    // Starts workers until there are n (or as many as the system gives);
    // returns how many there are.
    int hire(int n)
    {
        while (static_cast<int>(workers_.size()) < n) {
            try {
                // The worker starts from the generation before the job about
                // to be posted: read in the new thread, it could already be
                // that job's, and the worker would sleep through it.
                const std::uint32_t seen = generation_.load(std::memory_order_relaxed);
                const int index = static_cast<int>(workers_.size()) + 1;
                workers_.emplace_back([this, seen, index] { work(seen, index); });
            } catch (const std::system_error&) {
                break;
            }
        }
        return static_cast<int>(workers_.size());
    }

    // Posts parts first .. first + count - 1 of a job of `parts`, takes its
    // own share and returns when all of them are done.
    void run_round(worker_team::part_function f, void* context, int first, int count, int parts)
    {
        job_ = f;
        context_ = context;
        first_ = first;
        round_.store(count, std::memory_order_relaxed);
        parts_ = parts;
        // Threads 0 .. team_ - 1 have parts of their own.
        team_.store(std::min({count, training_threads(), static_cast<int>(workers_.size()) + 1}),
                    std::memory_order_relaxed);
        done_.store(0, std::memory_order_relaxed);
        ++job_number_;
        const std::uint64_t all =
            count == max_round_parts ? 0xFFFFFFFFu : (std::uint64_t{1} << count) - 1;
        claim_.store(job_number_ << 32 | all, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        do_parts(0);
        int done = done_.load(std::memory_order_acquire);
        while (done != count)
            done = await_change(done_, done);
    }

    // Thread `index` claims and runs parts of the posted round until none is
    // left, its own first.
    void do_parts(int index)
    {
        std::uint64_t c = claim_.load(std::memory_order_acquire);
        for (;;) {
            const std::uint64_t left = c & 0xFFFFFFFFu;
            if (left == 0) return;
            // The sizes of the round c belongs to, unless a later round has
            // replaced it: then c is stale and the exchange fails.
            const std::uint64_t own = left & own_bits(index, team_.load(std::memory_order_relaxed),
                                                      round_.load(std::memory_order_relaxed));
            const int bit = std::countr_zero(own != 0 ? own : left);
            if (!claim_.compare_exchange_weak(c, c & ~(std::uint64_t{1} << bit),
                                              std::memory_order_acq_rel, std::memory_order_acquire))
                continue;
            // Once its part is counted done the round may be replaced: its
            // numbers are read before.
            const int round = round_.load(std::memory_order_relaxed), first = first_,
                      parts = parts_;
            job_(context_, first + bit, parts);
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == round) done_.notify_one();
            c = claim_.load(std::memory_order_acquire);
        }
    }

    // Thread `index`'s run of parts: the p with p * team / round == index
    // (none for a thread beyond the team).
    static std::uint64_t own_bits(int index, int team, int round)
    {
        std::uint64_t bits = 0;
        for (int p = 0; p < round; ++p)
            if (p * team / round == index) bits |= std::uint64_t{1} << p;
        return bits;
    }

    // Worker `index` (1, 2, ...) takes parts while the training threads
    // setting counts it in.
    void work(std::uint32_t seen, int index)
    {
        for (;;) {
            seen = await_change(generation_, seen);
            if (quitting_.load(std::memory_order_acquire)) return;
            if (index < training_threads()) do_parts(index);
        }
    }

    void stop()
    {
        if (workers_.empty()) return;
        quitting_.store(true, std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        for (std::thread& t : workers_)
            t.join();
        workers_.clear();
    }

    std::mutex busy_; // held for a whole job
    std::vector<std::thread> workers_;
    // Each on a cache line of its own: the waiting workers read generation_
    // while parts are claimed and counted.
    alignas(64) std::atomic<std::uint32_t> generation_{0}; // one step per job: wakes the workers
    alignas(64) std::atomic<std::uint64_t> claim_{0};      // job number << 32 | parts unclaimed
    alignas(64) std::atomic<int> done_{0};                 // parts finished
    std::atomic<bool> quitting_{false};
    std::uint64_t job_number_ = 0;
    worker_team::part_function job_ = nullptr;
    void* context_ = nullptr;
    int first_ = 0;             // the round's first part
    std::atomic<int> round_{0}; // parts in the round
    int parts_ = 0;             // parts of the whole job
    std::atomic<int> team_{1};  // threads with parts of their own
};

team& the_team()
{
    static team t;
    static const bool registered = [] {
        pthread_atfork(nullptr, nullptr, [] { the_team().forget_workers(); });
        return true;
    }();
    (void)registered;
    return t;
}

} // namespace

void set_training_threads(int n) { wanted_threads.store(std::max(n, 1)); }

int training_threads()
{
    const int n = wanted_threads.load(std::memory_order_relaxed);
    if (n > 0) return n;
    // The cores this process may run on (a container or taskset may allow
    // fewer than the machine has), asked once: the system reads them from
    // its files.
    static const int cores = [] {
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            return std::max(1, CPU_COUNT(&allowed));
        return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return cores;
}

void set_threaded_min_work(long connections)
{
    min_work.store(std::max(connections, 1L), std::memory_order_relaxed);
}

long threaded_min_work() { return min_work.load(std::memory_order_relaxed); }

namespace worker_team {

void run_parts(int parts, part_function f, void* context)
{
    if (parts > 1 && the_team().run(parts, f, context)) return;
    for (int part = 0; part < parts; ++part)
        f(context, part, parts);
}

} // namespace worker_team
