/*
 * One file-scope pending code serves every text file: the first failure sticks until ioresult
 * reads and clears it.
 */
#include "textfiles/ioresult.hpp"

namespace {
std::int16_t pending = 0;
} // namespace

std::int16_t ioresult()
{
    const std::int16_t code = pending;
    pending = 0;
    return code;
}

std::int16_t io_pending() { return pending; }

void set_io_error(std::int16_t code)
{
    if (pending == 0) pending = code;
}

void reset_io_result() { pending = 0; }
