/*
 * Keeps the matrix as a vector of dynavec rows that share one column count. get and put check the
 * row index here and leave the column check to the row, which records its own code. load reads
 * both counts, starts an empty matrix of c columns, then appends rows one at a time. It stops at
 * the first row it cannot use, so every kept row holds exactly ncols elements.
 */
#include "vectors/dynamat.hpp"

#include <algorithm>
#include <string>

#include "stream/collectionblock.hpp"
#include "stream/typenumbers.hpp"
#include "vectors/vecerror.hpp"

namespace {
// Clamps a count into 0 .. max_collection_size; for example, -3 gives 0.
std::int16_t capped(std::int16_t n) { return std::clamp<std::int16_t>(n, 0, max_collection_size); }
} // namespace

dynamat::dynamat(std::int16_t r, std::int16_t c) : ncols_(capped(c))
{
    const std::int16_t nr = capped(r);
    rows_.reserve(static_cast<std::size_t>(nr));
    // Each row is a dynavec of ncols_ zeros with growth step 1.
    for (std::int16_t i = 0; i < nr; ++i)
        rows_.emplace_back(ncols_, 1);
}

double dynamat::get(std::int16_t i, std::int16_t j) const
{
    if (i < 1 || i > nrows()) {
        vecerror = vecerror_get_row;
        return 0.0;
    }
    // A bad column j is caught by the row's own get, which records code 2 and gives 0.0.
    return row(i).get(j);
}

void dynamat::put(std::int16_t i, std::int16_t j, double x)
{
    if (i < 1 || i > nrows()) {
        vecerror = vecerror_put_row;
        return;
    }
    row(i).put(j, x);
}

void dynamat::getrow(std::int16_t i, dynavec*& result)
{
    if (i < 1 || i > nrows()) {
        vecerror = vecerror_getrow_index;
        return;
    }
    result = &row(i);
}

void dynamat::deletecol(std::int16_t j)
{
    if (j < 1 || j > ncols_) {
        vecerror = vecerror_deletecol_index;
        return;
    }
    // Each row keeps its `limit`: removing an item never shrinks a collection.
    for (dynavec& r : rows_)
        r.remove_at(static_cast<std::int16_t>(j - 1));
    // ncols_ drops only after every row has lost element j, so each row's count still equals
    // ncols_.
    --ncols_;
}

namespace {
// The least a stored row takes: its type number and its collection block.
constexpr std::size_t row_record_bytes = 2 + 3 * 2;
} // namespace

std::unique_ptr<dynamat> dynamat::load(objstream& s)
{
    const std::int16_t r = s.get_i16();
    const std::int16_t c = s.get_i16();
    // A bad header is refused before anything is allocated and gives an empty 0 x 0 matrix.
    if (r < 0 || r > max_collection_size || c < 0 || c > max_collection_size) {
        s.mark_damaged("matrix of " + std::to_string(r) + " x " + std::to_string(c));
        return std::make_unique<dynamat>(0, 0);
    }
    auto m = std::make_unique<dynamat>(0, c);
    m->rows_.reserve(reserve_count(s, r, row_record_bytes));
    for (std::int16_t i = 1; i <= r; ++i) {
        const std::int16_t number = s.get_i16();
        std::string fault;
        if (number == dynavec_number) {
            std::unique_ptr<dynavec> row = dynavec::load(s);
            // A row of any other length is refused, which keeps count == ncols for every stored
            // row.
            if (row->count() == c) {
                m->rows_.push_back(std::move(*row));
                continue;
            }
            fault = " holds " + std::to_string(row->count()) + " elements instead of " +
                    std::to_string(c);
        } else {
            // A record of another type still has its payload read, so the stream moves past it. A
            // null result counts as missing.
            const std::unique_ptr<object> other = s.read_payload(number);
            fault = other != nullptr ? " is not a vector" : " is missing";
        }
        s.mark_damaged("matrix row " + std::to_string(i) + fault);
        break;
    }
    return m;
}

void dynamat::store(objstream& s) const
{
    s.put_i16(nrows());
    s.put_i16(ncols_);
    for (const dynavec& r : rows_)
        s.writeobject(&r);
}
