#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <typeindex>

#include "stream/object.hpp"

class objstream;

// Reads the payload of a class and yields the new object (its `load`).
using loadfunction = std::unique_ptr<object> (*)(objstream&);
// Writes the payload of an object of that class (its `store`).
using storefunction = void (*)(const object&, objstream&);

// One registered class. A class that is only ever read has no storer.
struct streamtype {
    std::int16_t number;
    std::type_index cls;
    loadfunction load;
    storefunction store;
};

// Registers a class under its number; the start-up functions of the units call
// this once per class. Refused (false) for number 0, a number taken by another
// class, or a class that already has another number. Registering a class
// again under its own number is accepted and changes nothing.
bool register_type(const streamtype& type);

// For a class T with `static std::unique_ptr<T> load(objstream&)` and
// `void store(objstream&) const`.
template <class T> bool register_type(std::int16_t number)
{
    return register_type(
        streamtype{number, std::type_index(typeid(T)),
                   [](objstream& s) -> std::unique_ptr<object> { return T::load(s); },
                   [](const object& obj, objstream& s) { static_cast<const T&>(obj).store(s); }});
}

// For a class that the stream reads but never writes.
template <class T> bool register_load_only(std::int16_t number)
{
    return register_type(
        streamtype{number, std::type_index(typeid(T)),
                   [](objstream& s) -> std::unique_ptr<object> { return T::load(s); }, nullptr});
}

// The registration of a number or of an exact class, or null.
const streamtype* find_type(std::int16_t number);
const streamtype* find_type(std::type_index cls);

// Every registration, in the order made.
std::span<const streamtype> registered_types();

// Forgets every registration; for tests.
void reset_registry();
