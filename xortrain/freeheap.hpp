#pragma once

#include <cstdint>

// Free heap memory in bytes, as the memory report prints it: the bytes the
// program may still allocate under its data limit (capped at 2^31 - 1, the
// report's 32-bit figure), less the bytes that the C library's allocator holds
// for live allocations (mallinfo2: in-use chunks plus mapped blocks). Freeing
// everything that was allocated gives the same figure back, so the report's
// "lost" line is 0 after a clean run.
std::int32_t freeheap();
