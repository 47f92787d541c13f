#include "core/startup.hpp"

#include "core/neterror.hpp"
#include "core/neuralnet.hpp"
#include "core/neuron.hpp"
#include "core/random.hpp"
#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"

void initcore()
{
    neterror = 0;
    seed_random_from_clock();
    registertype<neuron>(neuronnumber);
    registertype<neuralnet>(neuralnetnumber);
}
