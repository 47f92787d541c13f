/*
 * Hands out the single process-wide mutex, a function-local static built on first use.
 */
#include "toolkitlock.hpp"

std::mutex& toolkit_lock()
{
    static std::mutex lock;
    return lock;
}
