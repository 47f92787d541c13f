#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "textfiles/textfile.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

// Writing log sections at the handle's current position. Every write and
// line end is checked: an input/output failure goes to the run-time error
// report, and if its hook returns, the function returns at once.

// A line end, the title, and two line ends: an empty line, the title line
// and another empty line when the handle stands at the start of a line.
void writetitle(textfile& f, std::string_view title);

// Each row on a line of its own, every element as 8:4, then one more line
// end.
void writematrix(textfile& f, const dynamat& m);
// The same for a matrix known by its elements, at(i, j) 1-based.
void writematrix(textfile& f, int nrows, int ncols, const std::function<double(int, int)>& at);

// Every element as 8:2 on the current line, no line end. The elements go out
// in batches of width div 10 (at least 1), which does not show in the text.
void writevector(textfile& f, std::int16_t width, const dynavec& v);
