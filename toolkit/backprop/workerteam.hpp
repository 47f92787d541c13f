#pragma once

#include <type_traits>

// Worker threads for the inner loops of large layers. A job is split into
// parts: part 0 runs on the calling thread, the others on workers that wait
// between jobs, and the call returns when every part is done. The programs
// call the toolkit from one thread; only these loops fan out. Each part must
// touch data of its own (its destinations, its weight rows), so that no sum
// changes its order and no result its bits, whatever the number of parts.

// How many threads the training loops of large layers may use, the calling
// one included (1: no workers). The default is the number of cores the
// process may run on; values below 1 count as 1. Takes effect at the next
// job.
void set_training_threads(int n);
int training_threads();

// How much one step of a layer must move, in weight reads and writes,
// before it is split between threads: its sums read each weight once, its
// weight steps read and write each weight and its last change (four). The
// default, 262144 (the sums of a 512-512 layer, the weight steps of a
// 256-256 one), keeps the split to steps long enough that handing the parts
// over costs little, even on a machine busy with other work. Values below 1
// count as 1.
void set_threaded_min_work(long connections);
long threaded_min_work();

namespace worker_team {

using part_function = void (*)(void* context, int part, int parts);

// Runs f(context, part, parts) for part = 0 .. parts - 1, part 0 on this
// thread. With parts of 1, or while another thread's job holds the team, or
// when no worker can be started, every part runs here, one after another.
void run_parts(int parts, part_function f, void* context);

// run_parts for a callable taking (part, parts).
template <class F> void run_parts(int parts, F&& f)
{
    using callable = std::remove_reference_t<F>;
    run_parts(
        parts,
        [](void* context, int part, int n) { (*static_cast<callable*>(context))(part, n); },
        const_cast<void*>(static_cast<const void*>(&f)));
}

} // namespace worker_team
