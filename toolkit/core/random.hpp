#pragma once

#include <cstdint>

// The toolkit's pseudo-random generator: one global splitmix64 state, the same
// sequence on every platform and library for a given seed. Start-up seeds it
// from the clock; tests and benchmarks seed it explicitly.
void seed_random(std::uint64_t seed);
void seed_random_from_clock();
// The generator's whole state: seed_random(random_state()) later goes on with
// the same sequence, so that a caller can keep a sequence of its own across
// other draws (the Python networks do, one per network).
std::uint64_t random_state();

// A uniform integer 0 .. 999 (exactly uniform: the few biased 32-bit draws are
// rejected and drawn again).
int random_0_to_999();
// A uniform integer 0 .. n - 1, drawn the same way (0 for n below 2, with no
// draw).
std::uint32_t random_below(std::uint32_t n);
