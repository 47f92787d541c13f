#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "networkfiles/tableencoding.hpp"
#include "tables/csvtable.hpp"

// A table's rows as a network's patterns: which columns are inputs and which
// desired outputs, words as one-of-N, numbers scaled, bad rows refused or left
// out, and a share held out for a check file.

enum class tablescaling { minmax, symmetric, standard };

struct importoptions {
    std::vector<std::string> targets;  // names or 1-based numbers; empty: the last column
    std::vector<std::string> ignored;  // names or numbers of columns to leave out
    tablescaling scaling = tablescaling::minmax;
    double holdout = 0.0;              // share of rows for the check file, 0 <= share < 1
    std::uint32_t seed = 1;            // the draw of the held-out rows
    bool drop_bad_rows = false;
    bool class_numbers = false;        // a number target of whole numbers 0..N-1 as classes
    bool targets_as_classes = false;   // every target's values as class labels, numbers too ("1", "2", "3")
    std::vector<std::string> class_names; // names of classes given by number, in class order
    int every = 0;                     // above 1: rows k, 2k, ... (1-based) go to the check file instead of a draw
    bool interleave = false;           // rows ordered class by class in turn (each class's own order kept)
    std::optional<double> divide;      // every number feature divided by this instead of the scaling
};

struct importresult {
    bool ok = false;
    std::string error;                      // when !ok: one line, naming line and column where there is one
    tableencoding encoding;                 // the columns' roles, words and scalings
    std::vector<std::vector<double>> train; // pattern rows: inputs, then desired outputs, as written
    std::vector<std::vector<double>> check; // the held-out rows, same layout
    std::vector<std::string> notes;         // what the preview and the summary say
    int dropped = 0;                        // bad rows left out (drop_bad_rows)
};

// The most a pattern file and a network take.
inline constexpr int import_max_inputs = 999;
inline constexpr int import_max_outputs = 999;
inline constexpr int import_max_rows = 16380;

importresult import_table(const csvtable& table, const importoptions& options);
