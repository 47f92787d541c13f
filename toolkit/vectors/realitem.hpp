#pragma once

#include <memory>

#include "stream/object.hpp"
#include "stream/objstream.hpp"

// One element of a vector as an object of its own. Vectors keep their values
// contiguously; a realitem is the form an element takes as a record of the
// object stream.
class realitem : public object {
public:
    explicit realitem(double x = 0.0) : value(x) {}
    double value;

    // Payload: f64 value. An element record is 10 bytes with its type number.
    static std::unique_ptr<realitem> load(objstream& s)
    {
        return std::make_unique<realitem>(s.get_f64());
    }
    void store(objstream& s) const { s.put_f64(value); }
};
