#pragma once

#include <cstdint>
#include <string_view>

// The error code of the vector and matrix unit: 0, or the code of the most
// recent failure. Successes never clear it; showvecerror does.
extern std::int16_t vecerror;

// Message of a code 1 to 10, or an empty text for any other code.
std::string_view vecerrormessage(int code);

// Where showvecerror writes its line (the program's text output). The default
// writes to standard output.
using lineoutput = void (*)(std::string_view line);
void setvecerroroutput(lineoutput output);

// Writes the message of a pending error as one line and clears the code;
// does nothing when no error (1 to 10) is pending.
void showvecerror();
