/*
 * Replaces the global operator new and delete for the test program so that allocations can be made
 * to fail on demand. An allocation_limit sets how many allocations are still allowed, and its
 * destructor lifts the limit again.
 */
#include "allocation_limit.hpp"

#include <cstdlib>
#include <new>

namespace {
// Allocations still allowed; negative means no limit.
long allowed_allocations = -1;

void* allocate(std::size_t size)
{
    // At zero the request fails before the counter moves, so every later request fails too until
    // the limit object is destroyed.
    if (allowed_allocations == 0) throw std::bad_alloc();
    if (allowed_allocations > 0) --allowed_allocations;
    // A zero-byte request asks malloc for one byte so that a non-null pointer comes back.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocate_nothrow(std::size_t size) noexcept
{
    // The nothrow forms share the same count and turn the throw into nullptr.
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
} // namespace

allocation_limit::allocation_limit(long allowed) { allowed_allocations = allowed; }
allocation_limit::~allocation_limit() { allowed_allocations = -1; }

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
