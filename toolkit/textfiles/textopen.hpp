#pragma once

#include <cstdint>
#include <string_view>

#include "textfiles/textfile.hpp"

// Opening a text file with a result code instead of a failure. Each binds
// the name to the handle (whole, as given) and opens it; on failure nothing
// is shown, the handle stays closed and the code is returned. An error
// pending from an earlier operation is left pending.

// 0, or 1: the file cannot be opened for reading.
std::int16_t openread(textfile& f, std::string_view name);

// 0, or 2: the file cannot be created or emptied for writing.
std::int16_t openrewrite(textfile& f, std::string_view name);

// 0, or 3: the file cannot be opened for writing at its end (it must exist).
std::int16_t openappend(textfile& f, std::string_view name);
