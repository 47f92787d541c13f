#pragma once

#include "vectors/object.hpp"

// One element of a vector as an object of its own. Vectors keep their values
// contiguously; a realitem is the form an element takes as a record of the
// object stream.
class realitem : public object {
public:
    explicit realitem(double x = 0.0) : value(x) {}
    double value;
};
