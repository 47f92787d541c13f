#pragma once

#include <cstdint>
#include <string_view>

// The error code of the network toolkit: 0, or the code (1 .. 13) of the most
// recent failure since start-up. Nothing but start-up clears it.
extern std::int16_t neterror;

// The codes, named after what records them.
inline constexpr std::int16_t neterror_addneuron_index = 1;
inline constexpr std::int16_t neterror_getneuron_range = 2;
inline constexpr std::int16_t neterror_deleteneuron_absent = 3;
inline constexpr std::int16_t neterror_addfield_range = 4;
inline constexpr std::int16_t neterror_deletefield_absent = 5;
inline constexpr std::int16_t neterror_killfield_absent = 6;
inline constexpr std::int16_t neterror_no_inputs_above_threshold = 7;
inline constexpr std::int16_t neterror_data_length = 8;
inline constexpr std::int16_t neterror_connect_field = 9;
inline constexpr std::int16_t neterror_connectbetween_field = 10;
inline constexpr std::int16_t neterror_setfieldsignal_field = 11;
inline constexpr std::int16_t neterror_no_space = 12; // the network is empty
inline constexpr std::int16_t neterror_no_field = 13;

// Caption of the error box.
inline constexpr std::string_view neterror_caption = "Tarvik Internal error :- ";

// Message of code 1 .. 13, or an empty text for any other code.
std::string_view neterror_message(int code);

// Shows one error (a modal box in a windowed program). The default writes the
// caption and the text as one line to standard error.
using neterror_hook = void (*)(std::string_view caption, std::string_view text);
void set_neterror_hook(neterror_hook hook); // null restores the default

// Shows the message of a pending code (1 .. 13) through the hook; `neterror`
// keeps its value. Does nothing for any other value.
void showneterror();
