#pragma once

#include <string>
#include <vector>

#include "networkfiles/tableencoding.hpp"
#include "training/resultstable.hpp"

// A network's outputs read back in the table's terms, one answer per target
// column: the chosen word of a word target (its largest output; the first of
// equal ones), the value of a number target scaled back into the table's
// units. Numbers are the shortest text that reads back as the same double.
// The network's own outputs stay what logs and the usual columns show.

// The target columns' answers, in the table's order, from the network's
// outputs (the encoding's outputs() of them).
std::vector<std::string> target_answers(const tableencoding& e, const std::vector<double>& outputs);

// The names of the target columns, in the same order.
std::vector<std::string> target_names(const tableencoding& e);

// Whether any target is a number column, whose answers differ from the
// network's outputs by a scaling.
bool has_number_targets(const tableencoding& e);

// Results with the encoding's number targets scaled back: after the usual
// columns (results_header, results_fields), per number target
// "NAME (table units)" and, where the results hold desired outputs,
// "NAME desired (table units)". Nothing is added for an encoding without
// number targets.
std::vector<std::string> scaled_header(const resultstable& results, const tableencoding& e);
// The names of the added columns alone, as a user reads them (not CSV cells).
std::vector<std::string> scaled_names(const resultstable& results, const tableencoding& e);
std::vector<std::string> scaled_fields(const resultstable& results, const tableencoding& e,
                                       const resultstable::row& r);
// The whole CSV text as results_csv writes it, with those columns.
std::string scaled_results_csv(const resultstable& results, const tableencoding& e);
