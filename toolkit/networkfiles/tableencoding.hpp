#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the rows of a user's table become a network's inputs and desired
// outputs, and its outputs become answers again: what an import learnt from
// the training part of the table (the columns' roles, the words of word
// columns, each number column's scaling). It travels with the network in its
// file, so that a network trained on imported data answers raw rows.

// The scaling of one number column: learnt figures a and b, and the rule
// that uses them.
struct columnscaling {
    enum class kind : std::uint8_t {
        none = 0,      // the value as it is
        minmax = 1,    // (x - a) / (b - a): a the least, b the largest value, to 0..1
        symmetric = 2, // 2 (x - a) / (b - a) - 1: the same figures, to -1..1
        standard = 3,  // (x - a) / b: a the mean, b the standard deviation
    };
    kind rule = kind::none;
    double a = 0.0;
    double b = 0.0;

    // The scaled value of x, and x again from a scaled value. A column whose
    // figures leave no span (b = a, or a deviation of 0) scales to 0.
    double scale(double x) const;
    double unscale(double y) const;
    bool operator==(const columnscaling&) const = default;
};

struct encodedcolumn {
    enum class role : std::uint8_t { feature = 0, target = 1, ignored = 2 };
    std::string name; // the header's name, or "column 3" for a table without one
    role use = role::feature;
    // A word column: one input (or output) per word, in this order, the one
    // of the row's word 1 and the others 0. Empty for a number column.
    std::vector<std::string> words;
    columnscaling scaling; // of a number column
    bool operator==(const encodedcolumn&) const = default;

    // How many inputs or outputs the column gives: one per word, else one.
    int width() const { return words.empty() ? 1 : static_cast<int>(words.size()); }
};

struct tableencoding {
    std::vector<encodedcolumn> columns; // in the table's order, ignored ones too
    bool operator==(const tableencoding&) const = default;

    // The network's inputs and outputs: the widths of the feature and of the
    // target columns, in the table's order.
    int inputs() const;
    int outputs() const;
    // The class names of a table with one word target column (its words);
    // empty otherwise.
    std::vector<std::string> class_names() const;
};

class objstream;

// The encoding's bytes in a network file (little-endian, as every record):
//   int16 1 (the layout's version), int16 C (columns), then per column:
//   u8 role, u8 scaling rule, f64 a, f64 b, the name, int16 W (words), W words;
// a name or word is int16 n and n bytes of UTF-8. Reading checks every
// count and rule and marks the stream damaged when one is out of range.
void store_encoding(objstream& s, const tableencoding& encoding);
// Why store_encoding would write bytes that load_encoding refuses (too many
// columns or words, a figure that is not a number); empty when it would not.
std::string unstorable(const tableencoding& encoding);
tableencoding load_encoding(objstream& s);
