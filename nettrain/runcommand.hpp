#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backprop/feedforward.hpp"
#include "commandline.hpp"
#include "networkfiles/tableencoding.hpp"
#include "textfiles/textfile.hpp"
#include "vectors/dynamat.hpp"

// nettrain run: the network's answer to every pattern of the data file, as
// gnat3's Run gives them: its log from a freshly emptied file, the results as
// Export results' CSV, or, with neither, each pattern's outputs on a line of
// standard output. The exit code.
int run_command(const runrequest& request);

// Run's log file freshly emptied, when the request names one; null when it
// names none, or (told) when it cannot be opened.
textfile* open_run_log(const runrequest& r, textfile& logfile);

// Runs net on every row of patterns (its inputs) after the log's patterns
// were written, ends the log, and writes the answers: the CSV, or the lines
// or summary on standard output. With an encoding, the CSV has the number
// targets scaled back as well and each line holds the target columns'
// answers in the table's terms. The exit code.
int answer_patterns(const runrequest& r, feedforward& net, dynamat& patterns,
                    const std::optional<std::vector<std::vector<double>>>& desired,
                    std::vector<std::string> names, textfile* log, textfile& logfile,
                    const tableencoding* encoding);
