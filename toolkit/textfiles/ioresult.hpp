#pragma once

#include <cstdint>

// Input/output error codes of the text files.
inline constexpr std::int16_t io_read_error = 100;  // disk read error
inline constexpr std::int16_t io_write_error = 101; // disk write error
inline constexpr std::int16_t io_not_open = 103;    // file not open
inline constexpr std::int16_t io_not_input = 104;   // file not open for input
inline constexpr std::int16_t io_not_output = 105;  // file not open for output
inline constexpr std::int16_t io_bad_number = 106;  // invalid numeric format

// The pending input/output error: one for the whole program, not one per
// file. A failing primitive records its code only when none is pending, so
// the first failure is the one reported; while a code is pending, the text
// file primitives read and write nothing.

// The pending code (0 when none), which is cleared.
std::int16_t ioresult();

// The pending code, left pending.
std::int16_t io_pending();

// Records code as pending unless another code is pending already.
void set_io_error(std::int16_t code);

// Clears the pending code; for tests.
void reset_io_result();
