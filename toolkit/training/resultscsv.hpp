#pragma once

#include <string>
#include <vector>

#include "training/resultstable.hpp"

// The results as a CSV text for a spreadsheet or a script: a header line,
// then one line per pattern in file order with its inputs, desired outputs
// (where the file has them), outputs, error, desired class and chosen class
// (for one-of-N outputs, by name where the file names them). Numbers are
// written with a point and as many digits as read back the same value;
// lines end in CR LF like every file the programs write.
std::string results_csv(const resultstable& results);

// The same header and the same fields of one pattern, each a cell as
// results_csv writes it, for a copy with another separator.
std::vector<std::string> results_header(const resultstable& results);
std::vector<std::string> results_fields(const resultstable& results, const resultstable::row& r);
