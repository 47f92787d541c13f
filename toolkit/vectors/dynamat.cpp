#include "vectors/dynamat.hpp"

#include <algorithm>

#include "vectors/vecerror.hpp"

namespace {
std::int16_t capped(std::int16_t n) { return std::clamp<std::int16_t>(n, 0, maxcollectionsize); }
} // namespace

dynamat::dynamat(std::int16_t r, std::int16_t c) : ncols_(capped(c))
{
    const std::int16_t nr = capped(r);
    rows_.reserve(static_cast<std::size_t>(nr));
    for (std::int16_t i = 0; i < nr; ++i) rows_.emplace_back(ncols_, 1);
}

double dynamat::get(std::int16_t i, std::int16_t j) const
{
    if (i < 1 || i > nrows()) {
        vecerror = 7;
        return 0.0;
    }
    return row(i).get(j);
}

void dynamat::put(std::int16_t i, std::int16_t j, double x)
{
    if (i < 1 || i > nrows()) {
        vecerror = 8;
        return;
    }
    row(i).put(j, x);
}

void dynamat::getrow(std::int16_t i, dynavec*& result)
{
    if (i < 1 || i > nrows()) {
        vecerror = 9;
        return;
    }
    result = &row(i);
}

void dynamat::deletecol(std::int16_t j)
{
    if (j < 1 || j > ncols_) {
        vecerror = 5;
        return;
    }
    // Each row keeps its `limit`: removing an item never shrinks a collection.
    for (dynavec& r : rows_) r.removeat(static_cast<std::int16_t>(j - 1));
    --ncols_;
}
