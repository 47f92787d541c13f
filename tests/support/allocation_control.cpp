#include "support/allocation_control.hpp"

#include <cstdlib>
#include <new>

namespace {

// Allocations to let through before the next refusal; negative: none is refused.
long before_refusal = -1;
// Whether refusals go on after the first (a limit) or stop (a single failure).
bool refuse_all_later = false;
bool refused = false;

void* allocate(std::size_t size)
{
    if (before_refusal == 0) {
        refused = true;
        if (!refuse_all_later) before_refusal = -1;
        throw std::bad_alloc();
    }
    if (before_refusal > 0) --before_refusal;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocate_nothrow(std::size_t size) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void arm(long before, bool all_later)
{
    before_refusal = before;
    refuse_all_later = all_later;
    refused = false;
}

} // namespace

allocation_limit::allocation_limit(long allowed) { arm(allowed, true); }
allocation_limit::~allocation_limit() { arm(-1, false); }

allocation_failure::allocation_failure(long n) { arm(n - 1, false); }
allocation_failure::~allocation_failure() { arm(-1, false); }
bool allocation_failure::happened() const { return refused; }

// Every plain form is replaced, so that each allocation and release meet in
// malloc and free.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate_nothrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate_nothrow(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
