#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Number tokens of the text files: a token is a run of characters above
// code 32. Pure and locale-free.

inline constexpr std::size_t max_real_token = 64; // characters
inline constexpr std::size_t max_int_token = 32;  // characters

// A real: optional sign, decimal digits with at most one point (at least one
// digit), then optionally E or e, an optional sign and digits. A value beyond
// the double range is not a number; one too small for it reads as zero with
// its sign. False, with value untouched, when the token is not a real.
bool parse_real_token(std::string_view token, double& value);

// An integer: optional sign and decimal digits, within -32768 .. 32767.
// False, with value untouched, when the token is not one.
bool parse_int_token(std::string_view token, std::int16_t& value);
