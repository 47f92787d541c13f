#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "networkfiles/tableencoding.hpp"

// Rows of a table given to a trained network: raw fields in, answers out,
// through the encoding the import learnt.

// One raw row (the fields of a CSV row, in the table's column order) as the network's inputs (and
// desired outputs when the row holds the target columns), with the encoding's words and scalings,
// rounded as a pattern file holds them; none with why set when a field cannot be encoded (an unknown
// word, not a number, too few fields). A word column also takes a class by its number (0-based), as
// a table that gives classes by number holds them.
struct encodedrow {
    std::vector<double> inputs;
    std::vector<double> desired;
};
// A table's rows whose columns are the features alone (what "Try an input" is given) are encoded too:
// fields.size() == number of feature columns selects that.
std::optional<encodedrow> encode_row(const tableencoding& e, const std::vector<std::string>& fields,
                                     bool with_targets, std::string& why);

// The network's outputs as answers: number targets scaled back; for a word target the chosen class
// (largest output) by name.
struct answer {
    std::vector<double> values;
    std::string chosen;
};
answer answer_of(const tableencoding& e, const std::vector<double>& outputs);

// One field of a column appended to out as the column's inputs or outputs
// (one number, or one-of-N for a word column), rounded as a pattern file holds
// them. False with why set ("column \"petal\": \"abc\" is not a number") when
// it cannot be encoded. separator: the table's, for decimal commas.
bool encode_field(const encodedcolumn& column, std::string_view field, char separator,
                  std::vector<double>& out, std::string& why);
