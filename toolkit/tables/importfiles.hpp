#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "networkfiles/tableencoding.hpp"
#include "training/percentwords.hpp"
#include "tables/tableimport.hpp"

// The pattern files an import writes, and the encoding their line 2 carries
// so that a network trained on them can take raw rows.

// Line 2: "COUNT 0.5 0.8 1.0 0.1 20000" [" classes: NAMES..."] [" scaling: TOKENS..."]
std::string pattern_file_text(const std::string& title, const std::vector<std::vector<double>>& rows,
                              const tableencoding& encoding,
                              const std::string& parameters = "0.5 0.8 1.0 0.1 20000");
// Writes the training file and (when check is not empty) the check file by safe replace, both or
// neither; refuses a target that is the table itself or not a regular file. Empty on success, else
// the one-line reason.
std::string write_import(const std::string& table_path, const importresult& result,
                         const std::string& out, const std::string& check_out, const std::string& title);

// How write_import writes the files, beyond the title.
struct importwrite {
    std::string title;
    std::string parameters = "0.5 0.8 1.0 0.1 20000"; // line 2 after the count
    std::string check_suffix = " (test)";              // the check file's title: title + this
    // Line 2 carries the encoding after "scaling:"; without it only the
    // class names (a file as the examples were first written).
    bool carry_encoding = true;
};
std::string write_import(const std::string& table_path, const importresult& result,
                         const std::string& out, const std::string& check_out, const importwrite& how);
// pattern_file_text with or without the encoding on line 2.
std::string pattern_file_text(const std::string& title, const std::vector<std::vector<double>>& rows,
                              const tableencoding& encoding, const std::string& parameters,
                              bool carry_encoding);
// The encoding a pattern file's line 2 carries (after "scaling:"), none when it has none or the
// file cannot be read.
std::optional<tableencoding> read_file_encoding(const std::string& path);
std::string encoding_words(const tableencoding& encoding); // "scaling: ..." as line 2 holds it
std::optional<tableencoding> parse_encoding_words(std::string_view words);

// A value as a pattern file writes it: at most 4 decimals, trailing zeros
// cut, "0" for zero and -0.
std::string pattern_number(double value);
// The value a pattern file gives back for it.
double pattern_rounded(double value);
