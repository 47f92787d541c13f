#pragma once

#include <cstdint>

#include "core/neuron.hpp"
#include "vectors/collection.hpp"

// A group of neurons of one network (a layer, say), in the order they were
// added. It only refers to them: the network owns its neurons, and a neuron
// may be in any number of fields.
class neuronfield : public basic_collection<neuron*> {
public:
    using basic_collection::basic_collection;
};
