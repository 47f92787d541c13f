/*
 * Replaces the global operator new and delete to keep a running total of live heap bytes. Both
 * sides use the block's usable size, so the amounts cancel. free_heap subtracts that total from
 * the data limit.
 */
#include "free_heap.hpp"

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <sys/resource.h>

namespace {
std::int64_t livebytes = 0; // one thread
} // namespace

void* operator new(std::size_t n)
{
    // malloc(0) may return null; asking for 1 byte keeps the result distinct and non-null.
    if (n == 0) n = 1;
    for (;;) {
        if (void* p = std::malloc(n)) {
            livebytes += static_cast<std::int64_t>(malloc_usable_size(p));
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* p) noexcept
{
    if (!p) return;
    livebytes -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

std::int32_t free_heap()
{
    constexpr std::int64_t cap = INT32_MAX;
    std::int64_t budget = cap;
    rlimit limit{};
    if (getrlimit(RLIMIT_DATA, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        budget = std::min<std::int64_t>(cap, static_cast<std::int64_t>(limit.rlim_cur));
    // Clamped at 0 when the live bytes exceed the budget.
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, budget - livebytes));
}
