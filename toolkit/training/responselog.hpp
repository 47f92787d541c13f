#pragma once

#include <cstdint>
#include <vector>

#include "textfiles/textfile.hpp"
#include "training/resultstable.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

class feedforward;
class trainingwatch;

// The answers' part of the logs: one pattern's line, the training log's
// response section and final weights, and Run's log.

// The width of the log's vector lines.
inline constexpr std::int16_t log_width = 80;

// One pattern's answer, without a line end: the inputs (writevector to the
// log's width) and the outputs of the output field in field order as 8:3;
// labelled, they stand after " inputvec  :" and " response : ".
void write_response(textfile& log, const dynavec& input, const feedforward& net, bool labelled);

// One row of the results: the pattern just run and the network's answer.
resultstable::row result_row(const dynavec& input, const feedforward& net,
                             std::vector<double> desired);

// The training log's answers: "Network response: " and a labelled line per
// pattern, the network run on each input row in file order. False when the
// log failed (watch.log_written()); the results then hold the rows so far.
bool write_training_response(textfile& log, feedforward& net, dynamat& inputs,
                             const dynamat& desired, trainingwatch& watch, resultstable& results);

// The end of every training log: "Final Weights", the weight matrix and a
// title of one blank, written out.
void write_final_weights(textfile& log, const feedforward& net);
