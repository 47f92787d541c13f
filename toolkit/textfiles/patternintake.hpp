#pragma once

#include <cstdint>

#include "textfiles/textfile.hpp"
#include "vectors/dynamat.hpp"

// The intake of a training run's patterns and its progress lines in the log,
// the same in every program. Writes go through writematrix and the log's own
// write and line end: an input/output failure goes to the run-time error
// report as in logwrite.hpp.

// Splits a pattern matrix whose rows hold the inputs and then the desired
// outputs: the last desired.ncols() columns of iomatrix are copied into
// desired (same rows) and deleted from iomatrix, which then holds the inputs
// alone. The three matrices are logged as they are today:
// "IO MATRIX" (before the split), "DESIRED MATRIX", "INPUT MATRIX", each title
// on its own line followed by writematrix.
void split_patterns(textfile& log, dynamat& iomatrix, dynamat& desired);
// The same split without the log.
void split_columns(dynamat& iomatrix, dynamat& desired);

// The progress line of a training run: "Event # " + format_int(epoch, 0) +
// format_real(errsum, 12, 6), then a line end.
void write_event_line(textfile& log, std::int32_t epoch, double errsum);
