/*
 * Replaces the global allocation operators so that an allocation_failure object can make one
 * chosen allocation throw std::bad_alloc. The constructor arms a countdown in shared file-scope
 * state. allocate counts it down on each request, and when the count reaches zero it disarms
 * itself, records the failure and throws. The nothrow forms turn that throw into a null return.
 */
#include "allocation_failure.hpp"

#include <cstdlib>
#include <new>

namespace {
// Allocations to let through before the one that fails; negative: none fails.
long before_failure = -1;
bool failed = false;

void* allocate(std::size_t size)
{
    if (before_failure == 0) {
        before_failure = -1;
        failed = true;
        throw std::bad_alloc();
    }
    if (before_failure > 0) --before_failure;
    // A zero-byte request asks malloc for one byte, so a successful new never returns null.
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
} // namespace

allocation_failure::allocation_failure(long n)
{
    // The constructor stores n - 1: n = 1 stores 0, so the very next allocation fails, and n = 3
    // lets two through first.
    before_failure = n - 1;
    failed = false;
}
allocation_failure::~allocation_failure() { before_failure = -1; }
bool allocation_failure::happened() const { return failed; }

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
