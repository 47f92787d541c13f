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

void seed_random_from_clock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    seed_random(static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

int random_0_to_999()
{
    // Multiply-shift of the high 32 bits onto 0 .. 999; the products whose low
    // half falls below 2^32 mod 1000 (= 296) would favour some results.
    constexpr std::uint32_t range = 1000;
    constexpr std::uint32_t reject_below = (0u - range) % range;
    std::uint64_t m = 0;
    do {
        const std::uint32_t x = static_cast<std::uint32_t>(splitmix64() >> 32);
        m = static_cast<std::uint64_t>(x) * range;
    } while (static_cast<std::uint32_t>(m) < reject_below);
    return static_cast<int>(m >> 32);
}
