#include "backprop/workerteam.hpp"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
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

// The parts of a job are claimed one at a time, by whichever thread comes
// first: a worker that the system has not scheduled (a busy machine) holds
// up nothing but the part it has already taken. claim_ holds the job's
// number (high 32 bits) and how many of its parts are still unclaimed (low
// 32 bits); a thread reads the job only after it has claimed a part of it,
// and the job stays posted until every part is done, so it reads the job
// the part belongs to.
class team {
public:
    ~team() { stop(); }

    // Runs a job in parts with up to parts - 1 workers; false when the team
    // is busy with another thread's job or has no worker.
    bool run(int parts, worker_team::part_function f, void* context)
    {
        std::unique_lock lock(busy_, std::try_to_lock);
        if (!lock.owns_lock() || hire(std::min(parts, training_threads()) - 1) == 0) return false;
        job_ = f;
        context_ = context;
        parts_ = parts;
        done_.store(0, std::memory_order_relaxed);
        ++job_number_;
        claim_.store(job_number_ << 32 | static_cast<std::uint32_t>(parts),
                     std::memory_order_release);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        do_parts();
        int done = done_.load(std::memory_order_acquire);
        while (done != parts)
            done = await_change(done_, done);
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

    // Claims and runs parts of the posted job until none is left.
    void do_parts()
    {
        std::uint64_t c = claim_.load(std::memory_order_acquire);
        for (;;) {
            const auto left = static_cast<std::uint32_t>(c);
            if (left == 0) return;
            if (!claim_.compare_exchange_weak(c, c - 1, std::memory_order_acq_rel,
                                              std::memory_order_acquire))
                continue;
            // Once its part is counted done the job may be replaced: parts
            // is read before.
            const int parts = parts_;
            job_(context_, parts - static_cast<int>(left), parts);
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == parts) done_.notify_one();
            c = claim_.load(std::memory_order_acquire);
        }
    }

    // Worker `index` (1, 2, ...) takes parts while the training threads
    // setting counts it in.
    void work(std::uint32_t seen, int index)
    {
        for (;;) {
            seen = await_change(generation_, seen);
            if (quitting_.load(std::memory_order_acquire)) return;
            if (index < training_threads()) do_parts();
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
    int parts_ = 0;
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
