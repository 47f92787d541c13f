#pragma once

#include <cstdint>
#include <string>

#include "refusal.hpp"
#include "textfiles/textfile.hpp"
#include "training/patterncheck.hpp"

// A script cannot be asked whether the first numbers of longer lines may be
// used, so such lines are refused, naming the first.
bool refuse_longer_lines(const std::string& question);

// A pattern check that failed, as one line's reason ("line 4 holds 2
// numbers; the network needs 3 (2 inputs and 1 output)").
refusal pattern_refusal(const std::string& path, const patterncheck& looked);

// Opens the data file at path and leaves it at its first pattern with its
// pattern count, when its patterns can serve a network of ninput inputs and
// noutput outputs: for training, inputs and outputs on every line; for
// Run, the inputs. The same steps as gnat3's Train and Run.
refused open_patterns(textfile& data, const std::string& path, int ninput, int noutput,
                      bool training, std::int16_t& count);
