#pragma once

#include <string>

#include "backprop/backpropnet.hpp"
#include "commandline.hpp"
#include "networkfiles/tableencoding.hpp"

// nettrain run on a table: the raw rows of a CSV file given to a network that
// carries the encoding of the table it was trained on.

// Whether DATA is read as a table rather than a pattern file: by its name,
// which ends in .csv or .tsv (any case), or in .txt for a network that
// carries an encoding (a .txt pattern file still runs on any other network).
bool reads_as_table(const std::string& path, bool encoded);

// Reads the table, encodes every row with the encoding's words and scalings
// (a row that cannot be encoded stops the run with one line naming its line),
// and answers the rows as Run answers patterns (answer_patterns): the log
// holds the encoded inputs and the network's own outputs; the answers are in
// the table's terms. The exit code.
int run_table(const runrequest& r, backpropnet& net, const tableencoding& encoding);
