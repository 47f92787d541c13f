#pragma once

#include <cstdint>
#include <string_view>

// The error code of the vector and matrix unit: 0, or the code of the most
// recent failure. Successes never clear it; showvecerror does.
extern std::int16_t vecerror;

// The codes, named after what records them.
inline constexpr std::int16_t vecerror_put_index = 1;
inline constexpr std::int16_t vecerror_get_index = 2;
inline constexpr std::int16_t vecerror_expandat_index = 3;
inline constexpr std::int16_t vecerror_contractat_index = 4;
inline constexpr std::int16_t vecerror_deletecol_index = 5;
inline constexpr std::int16_t vecerror_deleterow_index = 6;
inline constexpr std::int16_t vecerror_get_row = 7;
inline constexpr std::int16_t vecerror_put_row = 8;
inline constexpr std::int16_t vecerror_getrow_index = 9;
inline constexpr std::int16_t vecerror_getcol_index = 10;

// Message of a code 1 to 10, or an empty text for any other code.
std::string_view vecerror_message(int code);

// Where showvecerror writes its line (the program's text output). The default
// writes to standard output.
using lineoutput = void (*)(std::string_view line);
void set_vecerror_hook(lineoutput output);

// Writes the message of a pending error as one line and clears the code;
// does nothing when no error (1 to 10) is pending.
void showvecerror();
