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

// How a program answers the shared options before it starts its work.
struct startanswer {
    int exitcode = -1; // -1: go on; 0 after --help or --version; 2 for a usage error
    std::string out;   // for standard output
    std::string err;   // for standard error
};

// A usage error ("<program>: <what> (<program> --help lists the options)"),
// then --help (the help text as given) and --version ("<program> <version>").
// Arguments that are not ours are usage errors only when others_are_errors.
startanswer answer_start_options(const startoptions& options, std::string_view program,
                                 std::string_view help, std::string_view version,
                                 bool others_are_errors);
