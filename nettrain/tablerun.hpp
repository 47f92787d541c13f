#pragma once

#include <string>

#include "backprop/feedforward.hpp"
#include "commandline.hpp"
#include "networkfiles/tableencoding.hpp"

// nettrain run on a table: the raw rows of a CSV file given to a network that
// carries the encoding of the table it was trained on.

// Reads the table's rows encoded for the network (tables/tablepatterns.hpp:
// a row that cannot be encoded stops the run with one line naming its line),
// and answers the rows as Run answers patterns (answer_patterns): the log
// holds the encoded inputs and the network's own outputs; the answers are in
// the table's terms. The exit code.
int run_table(const runrequest& r, feedforward& net, const tableencoding& encoding);
