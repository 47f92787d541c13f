#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "stream/object.hpp"
#include "stream/objstream.hpp"
#include "vectors/dynavec.hpp"

// A matrix of reals, indexed from 1, held as `nrows` row vectors of `ncols`
// elements each. Columns are not stored: column j is element j of every row,
// so a write through a row is seen through the matrix and the other way round.
// A bad index records a code in `vecerror` and changes nothing.
class dynamat : public object {
public:
    // r x c, every element 0.0. r = 0 gives c empty columns, c = 0 r empty rows.
    // Counts above the collection cap are cut to it.
    dynamat(std::int16_t r, std::int16_t c);

    std::int16_t nrows() const { return static_cast<std::int16_t>(rows_.size()); }
    std::int16_t ncols() const { return ncols_; }

    // Bad row: code 7 (get) or 8 (put); bad column: the row's own code 2 or 1.
    double get(std::int16_t i, std::int16_t j) const;
    void put(std::int16_t i, std::int16_t j, double x);

    // row := the matrix's own row i (no copy). Bad i records 9 and leaves row
    // as it was.
    void getrow(std::int16_t i, dynavec*& row);

    // Removes column j from every row; bad j records 5.
    void deletecol(std::int16_t j);

    // Row i, unchecked; for the toolkit's own loops.
    dynavec& row(std::int16_t i) { return rows_[static_cast<std::size_t>(i - 1)]; }
    const dynavec& row(std::int16_t i) const { return rows_[static_cast<std::size_t>(i - 1)]; }

    // Payload: int16 nrows, int16 ncols, then each row as a vector record
    // (type 11501), row 1 first; 6 + r * (8 + 10c) bytes with the type number.
    // The columns need nothing stored. Reading marks the stream damaged for
    // counts outside 0 .. 16380 and for a row that is missing, is not a vector
    // or does not hold ncols elements; it stops at such a row, so the matrix
    // read keeps its invariants with the rows before it.
    static std::unique_ptr<dynamat> load(objstream& s);
    void store(objstream& s) const;

private:
    std::vector<dynavec> rows_;
    std::int16_t ncols_ = 0;
};
