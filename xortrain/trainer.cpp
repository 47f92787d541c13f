#include "trainer.hpp"

#include "core/random.hpp"
#include "free_heap.hpp"

int trainer::run()
{
    seed_random_from_clock();
    window_.clear();
    startmem = free_heap();
    if (!intake()) return exitcode_;
    if (!build_network()) return exitcode_;
    buildandlogmatrices();
    train();
    report();
    memory_report();
    return 0;
}
