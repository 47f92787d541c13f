#include "vectors/dynavec.hpp"

#include "vectors/vecerror.hpp"

dynavec::dynavec(std::int16_t n, std::int16_t delta) : basic_collection(n, delta)
{
    reserve(limit());
    for (std::int16_t k = 0; k < limit(); ++k) append(0.0);
}

void dynavec::put(std::int16_t i, double x)
{
    if (i < 1 || i > count()) {
        vecerror = 1;
        return;
    }
    at(static_cast<std::int16_t>(i - 1)) = x;
}

double dynavec::get(std::int16_t i) const
{
    if (i < 1 || i > count()) {
        vecerror = 2;
        return 0.0;
    }
    return at(static_cast<std::int16_t>(i - 1));
}
