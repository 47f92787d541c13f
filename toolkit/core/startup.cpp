/*
 * Prepares the core; registration lets an object stream create neurons and networks from their
 * stored type numbers.
 */
#include "core/startup.hpp"

#include "core/neterror.hpp"
#include "core/neuralnet.hpp"
#include "core/neuron.hpp"
#include "core/random.hpp"
#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"

void init_core()
{
    neterror = 0;
    seed_random_from_clock();
    register_type<neuron>(neuron_number);
    register_type<neuralnet>(neuralnet_number);
}
