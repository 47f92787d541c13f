#pragma once

#include <string>
#include <string_view>

// One text cell of a CSV file the programs write, as a spreadsheet will
// read it: quoted where a comma, a quote or a line end would break the line,
// and with a ' before a text that a spreadsheet would run as a formula (one
// that begins with =, +, -, @, a tab or a CR and is not a number), so that a
// class name from a pattern file cannot become a formula.
std::string csv_cell(std::string_view text);
