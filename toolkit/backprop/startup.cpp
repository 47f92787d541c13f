/*
 * Registers the two backprop network types with the stream registry under their type numbers, and
 * starts the toolkit's units in turn.
 */
#include "backprop/startup.hpp"

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "core/startup.hpp"
#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"
#include "vectors/startup.hpp"

void init_backprop()
{
    register_type<backpropnet>(backpropnet_number);
    register_type<layerednet>(layerednet_number);
}

void init_toolkit()
{
    // The backprop registrations run last, after the core unit is started.
    init_vectors();
    init_core();
    init_backprop();
}
