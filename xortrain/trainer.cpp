#include "trainer.hpp"

#include "core/random.hpp"
#include "freeheap.hpp"

int trainer::run()
{
    seed_random_from_clock();
    window_.clear();
    startmem = freeheap();
    if (!intake()) return exitcode_;
    if (!buildnetwork()) return exitcode_;
    buildandlogmatrices();
    train();
    report();
    memoryreport();
    return 0;
}
