#pragma once

#include <optional>
#include <string>

// How nettrain ends.
inline constexpr int exit_done = 0;
inline constexpr int exit_refused = 1;       // a file refused, or one that could not be written
inline constexpr int exit_usage = 2;         // the command line is wrong
inline constexpr int exit_interrupted = 255; // a second Ctrl+C

// Why a command cannot go on: a file (empty when none is to blame) and the
// reason, told in one line.
struct refusal {
    std::string file;
    std::string reason;
};
using refused = std::optional<refusal>;

// "nettrain: FILE: REASON" and a line end, on standard error.
void tell(const refusal& r);

// A sentence of the toolkit ("It holds no patterns.") as the tail of a
// one-line message: "it holds no patterns".
std::string as_reason(const std::string& sentence);
