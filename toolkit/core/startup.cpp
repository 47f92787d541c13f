#include "core/startup.hpp"

#include "core/neterror.hpp"
#include "core/random.hpp"

void initcore()
{
    neterror = 0;
    seed_random_from_clock();
    // Stream types 11400 (neuron) and 11401 (neuralnet) are registered here.
}
