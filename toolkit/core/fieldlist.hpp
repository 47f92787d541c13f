#pragma once

#include <memory>

#include "core/neuronfield.hpp"
#include "vectors/collection.hpp"

// The fields of a network, in the order they were added; it owns them.
class fieldlist : public basic_collection<std::unique_ptr<neuronfield>> {
public:
    using basic_collection::basic_collection;
};
