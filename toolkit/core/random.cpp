/*
 * Keeps one global splitmix64 state and draws from it. Each splitmix64 call advances the state by
 * a fixed step and scrambles the result. random_below maps the top 32 bits onto 0 .. n - 1 and
 * draws again on the few values that would make that map uneven.
 */
#include "core/random.hpp"

#include <chrono>

namespace {

std::uint64_t state = 0;

std::uint64_t splitmix64()
{
    state += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

void seed_random(std::uint64_t seed) { state = seed; }

std::uint64_t random_state() { return state; }

void seed_random_from_clock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    seed_random(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

std::uint32_t random_below(std::uint32_t n)
{
    // Multiply-shift of the high 32 bits onto 0 .. n - 1; the products whose
    // low half falls below 2^32 mod n would favour some results.
    if (n < 2) return 0;
    // This is 2^32 mod n computed in 32 bits, since 0u - n wraps to 2^32 - n. For n = 1000 it is
    // 296, so a product whose low half is below 296 is drawn again.
    const std::uint32_t reject_below = (0u - n) % n;
    std::uint64_t m = 0;
    do {
        const std::uint32_t x = static_cast<std::uint32_t>(splitmix64() >> 32);
        m = static_cast<std::uint64_t>(x) * n;
    } while (static_cast<std::uint32_t>(m) < reject_below);
    return static_cast<std::uint32_t>(m >> 32);
}

int random_0_to_999() { return static_cast<int>(random_below(1000)); }
