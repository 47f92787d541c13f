#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "networkfiles/tableencoding.hpp"
#include "vectors/dynamat.hpp"

// A table's raw rows read as the patterns a run gives a network that carries
// the encoding of the table it was trained on: what nettrain run and gnat3's
// Run do with a CSV file instead of a pattern file.

// Whether the data file at path is read as a table rather than a pattern
// file: by its name, which ends in .csv or .tsv (any case), or in .txt for a
// network that carries an encoding (a .txt pattern file still serves any
// other network).
bool reads_as_table(const std::string& path, bool encoded);

// As many rows as a run takes: its patterns are a matrix of int16 rows, as a
// pattern file's are.
inline constexpr std::size_t table_run_rows = 16380;

struct tablepatterns {
    // One row per table row, the network's inputs.
    std::unique_ptr<dynamat> inputs;
    // The desired outputs, when every row holds the target columns and they
    // encode to as many outputs as the network has.
    std::optional<std::vector<std::vector<double>>> desired;
};

struct tablepatternsread {
    std::optional<tablepatterns> patterns; // none: error says why
    std::string error;                     // one line naming the file (and the line, for a row)
};

// Reads the table at path and encodes every row before anything is run: a
// row that cannot be encoded refuses the table with its line ("FILE: line 3:
// column ..."); so do a table without rows or with more than table_run_rows.
// Rows of the features alone encode as whole rows do, without desired
// outputs.
tablepatternsread read_table_patterns(const std::string& path, const tableencoding& encoding,
                                      std::int16_t ninput, std::int16_t noutput);
