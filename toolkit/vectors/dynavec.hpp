#pragma once

#include <cstdint>
#include <memory>

#include "stream/objstream.hpp"
#include "vectors/collection.hpp"

// A growable vector of reals, indexed from 1. Its values are held contiguously;
// `count`, `limit` and `delta` follow the collection rules. A bad index records
// a code in `vecerror` and changes nothing.
class dynavec : public basic_collection<double> {
public:
    // n elements, all 0.0, with `limit` n; n <= 0 gives an empty vector with limit 0.
    explicit dynavec(std::int16_t n, std::int16_t delta = 1);

    // Element i := x; i outside 1 .. count records 1.
    void put(std::int16_t i, double x);

    // Element i; i outside 1 .. count records 2 and gives 0.0.
    double get(std::int16_t i) const;

    // The elements, element 1 first; for the toolkit's unchecked hot loops.
    double* data() { return item_data(); }
    const double* data() const { return item_data(); }

    // Payload: a collection block (count, limit, delta) of element records
    // (type 11500, f64 value), element 1 first. Elements go straight between
    // the stream and the vector's own storage: no realitem is made for them.
    // Reading marks the stream damaged for an element record of any other
    // class, and for a missing element while the stream is still sound.
    static std::unique_ptr<dynavec> load(objstream& s);
    void store(objstream& s) const;
};
