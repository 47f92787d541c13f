#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

// Pattern files and tables from Python, through the toolkit's own readers.

// The patterns of a pattern file as (X, Y): read as nettrain's train reads
// them. The outputs are n_outputs, or as many as line 2 names classes; the
// inputs are n_inputs, or the numbers of the first pattern line less the
// outputs. ValueError when the file's patterns cannot serve that shape,
// OSError when it cannot be read.
pybind11::tuple read_patterns(const std::string& path, std::optional<int> n_inputs,
                              std::optional<int> n_outputs);

// The table importer (nettrain import) on a CSV file; see import_csv in
// module.cpp for the arguments and what comes back.
struct importargs {
    std::string path;
    std::vector<std::string> targets, ignored;
    std::string scaling = "minmax";
    double holdout = 0.0;
    std::uint32_t seed = 1;
    bool drop_bad_rows = false;
    bool class_numbers = false;
    std::string separator; // "", ",", ";" or "\t"
    std::optional<bool> header;
    std::string out, check_out, title;
};
pybind11::dict import_csv(const importargs& a);
