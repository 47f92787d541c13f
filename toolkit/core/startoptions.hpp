#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command-line options both programs share: --seed N (start the random
// generator from N instead of the clock), --help and --version. Pure: the
// programs decide what to print and how to end.
struct startoptions {
    bool help = false;
    bool version = false;
    std::optional<std::uint64_t> seed;
    std::vector<std::string> others; // arguments that are not ours, in order
    std::string error;               // a usage error in one line; empty when none
};

// Reads argv[1] .. argv[argc - 1]. --seed takes its number as the next
// argument or after "=": decimal digits only, 0 .. 2^64 - 1; the last one
// given counts.
startoptions parse_start_options(int argc, const char* const* argv);

// The lines of --help for the shared options, each ending in a newline.
std::string start_options_help();
