#pragma once

#include <cstdint>
#include <string_view>

// The error code of the network toolkit: 0, or the code (1 .. 13) of the most
// recent failure since start-up. Nothing but start-up clears it.
extern std::int16_t neterror;

// Caption of the error box.
inline constexpr std::string_view neterror_caption = "Tarvik Internal error :- ";

// Message of code 1 .. 13, or an empty text for any other code.
std::string_view neterrormessage(int code);

// Shows one error (a modal box in a windowed program). The default writes the
// caption and the text as one line to standard error.
using neterror_hook = void (*)(std::string_view caption, std::string_view text);
void setneterrorhook(neterror_hook hook); // null restores the default

// Shows the message of a pending code (1 .. 13) through the hook; `neterror`
// keeps its value. Does nothing for any other value.
void showneterror();
