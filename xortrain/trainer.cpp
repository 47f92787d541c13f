// The console trainer's run from start to end. The network is built between
// making the pattern matrices and filling them, which is why the log holds
// the first weights before the matrices.

#include "trainer.hpp"

#include "core/random.hpp"
#include "free_heap.hpp"

int trainer::run()
{
    if (seed_)
        seed_random(*seed_);
    else
        seed_random_from_clock();
    window_.clear();
    startmem = free_heap();
    if (!open_files()) return exitcode_;
    read_parameters();
    if (!count_patterns()) return exitcode_;
    make_matrices();
    if (!build_network()) return exitcode_;
    read_and_log_matrices();
    train();
    report();
    memory_report();
    return 0;
}
