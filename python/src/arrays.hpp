#pragma once

#include <memory>
#include <string>

#include <pybind11/numpy.h>

#include "vectors/dynamat.hpp"

// The numpy arrays that come in from Python, checked before anything is
// copied: float64 only (any order, any strides), two dimensions (one for a
// single column where allowed), some rows and at most a pattern file's,
// the expected number of columns, every number finite. Anything else raises
// ValueError naming the argument.

// The most patterns a run takes (a pattern matrix's row limit).
inline constexpr long most_patterns = 16380;

struct arrayform {
    const char* name;      // "X", "Y", ... as the caller named the argument
    int columns;           // the columns it must have
    const char* what;      // "inputs", "outputs": what the columns are
    bool single_column_1d; // a 1-D array is a column when columns is 1
};

// The array as a float64 view (no copy), checked as above.
pybind11::array_t<double> checked_array(const pybind11::handle& obj, const arrayform& form);

// The checked array copied into a matrix (rows x columns, 1-based).
std::unique_ptr<dynamat> to_matrix(const pybind11::array_t<double>& a, int columns);

// A ValueError with this message.
[[noreturn]] void value_error(const std::string& message);
