/*
 * Subtracts the allocator's in-use figure (uordblks plus hblkhd) from the data limit, capped at
 * INT32_MAX. An unlimited or unreadable limit leaves the cap as the budget.
 */
#include "freeheap.hpp"

#include <algorithm>
#include <malloc.h>
#include <sys/resource.h>

std::int32_t freeheap()
{
    constexpr std::int64_t cap = INT32_MAX;
    std::int64_t budget = cap;
    rlimit limit{};
    if (getrlimit(RLIMIT_DATA, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        budget = std::min<std::int64_t>(cap, static_cast<std::int64_t>(limit.rlim_cur));
    const struct mallinfo2 info = mallinfo2();
    const auto inuse = static_cast<std::int64_t>(info.uordblks + info.hblkhd);
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, budget - inuse));
}
