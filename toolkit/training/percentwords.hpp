#pragma once

#include <string>
#include <string_view>

// A name as one word of a pattern file's line 2: blanks, control and non-ASCII
// bytes, '%', ':' and ',' written as %XX (the byte in hex), so that the line
// stays blank-separated printable ASCII and the encoding's fields stay apart;
// decoding gives the name back, and leaves text without %XX as it stands.
std::string percent_encode(std::string_view text);
std::string percent_decode(std::string_view text);
