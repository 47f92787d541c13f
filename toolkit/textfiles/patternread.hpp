#pragma once

#include <cstdint>

#include "textfiles/textfile.hpp"
#include "vectors/collection.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

// Reading pattern lines: blank-separated reals, one line per vector.
// An input/output failure other than a bad number goes to the run-time error
// report; if its hook returns, the function returns at once.

// The most pattern lines a program can train on: one matrix row each, and a
// matrix holds no more rows than a collection holds items. A file with more
// must be refused before any matrix is built (countlines reports up to 32767).
inline constexpr std::int16_t max_pattern_lines = max_collection_size;

// The number of lines from the current position on that hold a
// non-separator character (at most 32767); then the file is reopened at its
// first line.
std::int16_t countlines(textfile& f);

// Fills the vector's `count` elements from the current line, then moves to
// the start of the next line. A line that runs out of numbers repeats the
// last number read from it (0 when none was). A token that is not a number
// leaves its element unchanged and gives 3; reading goes on. 0 or 3.
std::int16_t readvector(textfile& f, dynavec& v);

// readvector on each row in turn (one line per row, a blank line too).
// 0, or 3 when any row gave 3.
std::int16_t readmatrix(textfile& f, dynamat& m);
