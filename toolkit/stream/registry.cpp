/*
 * Keeps the process-wide list of streamable classes, each with its number, exact class, loader and
 * optional storer. Registration refuses conflicts, and lookups search by number or by class.
 */
#include "stream/registry.hpp"

#include <vector>

#include "stream/typenumbers.hpp"

namespace {
// A handful of classes: a linear search is the fastest lookup there is.
std::vector<streamtype> registry;
} // namespace

bool register_type(const streamtype& type)
{
    // A class without a loader is refused as well.
    if (type.number == no_object_number || type.load == nullptr) return false;
    for (const streamtype& t : registry) {
        const bool samenumber = t.number == type.number;
        const bool sameclass = t.cls == type.cls;
        // Number and class both matching means a repeat, which is accepted; exactly one of them
        // matching means a conflict, which is refused.
        if (samenumber && sameclass) return true;
        if (samenumber || sameclass) return false;
    }
    registry.push_back(type);
    return true;
}

const streamtype* find_type(std::int16_t number)
{
    for (const streamtype& t : registry)
        if (t.number == number) return &t;
    return nullptr;
}

const streamtype* find_type(std::type_index cls)
{
    for (const streamtype& t : registry)
        if (t.cls == cls) return &t;
    return nullptr;
}

std::span<const streamtype> registered_types() { return registry; }

void reset_registry() { registry.clear(); }
