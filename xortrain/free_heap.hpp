#pragma once

#include <cstdint>

// Free heap memory in bytes, as the memory report prints it: the bytes the
// program may still allocate under its data limit (capped at 2^31 - 1, the
// report's 32-bit figure), less the bytes of its live allocations.
//
// Live bytes are counted where the program allocates: every operator new and
// delete of the program goes through this unit, which adds and subtracts the
// C library's usable size of each block (malloc_usable_size). The allocator's
// own statistics (mallinfo2) would not do: they count blocks parked in its
// per-thread caches after a free as still in use, so a clean run would report
// a few kilobytes "lost".
std::int32_t free_heap();
