#pragma once

#include <cstdint>
#include <vector>

#include "textfiles/textfile.hpp"
#include "training/resultstable.hpp"
#include "vectors/dynamat.hpp"

class feedforward;

// Run: the network's answer to every pattern of a data file, and its log,
// the same in every program: the title "  ------ Run Start ------", then
// "DATA MATRIX" with the patterns' inputs, the title "Network response", one
// unlabelled answer line per pattern (write_response) and the title "Run
// Complete". Log writes go through the log's checked steps (logwrite.hpp);
// the caller asks after each group whether the log failed.

void write_run_start(textfile& log);

// Fills patterns (count rows of the network's inputs) from data, standing at
// its first pattern: a short row is filled as the reader does and a token
// that is no number read as it does. False when the file could not be read.
bool read_run_patterns(textfile& data, dynamat& patterns);

// "DATA MATRIX", the patterns as read, and the title "Network response".
void write_run_patterns(textfile& log, const dynamat& patterns);

// Runs net on pattern i (1-based row) and, with a log, writes its answer
// line. The results' row, with the desired outputs given (none: empty).
resultstable::row run_pattern(feedforward& net, dynamat& patterns, std::int16_t i,
                              std::vector<double> desired, textfile* log);

// "Run Complete", and the log written out.
void write_run_end(textfile& log);
