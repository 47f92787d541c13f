#pragma once

#include <cstdint>
#include <string>

#include "training/checkset.hpp"
#include "textfiles/textfile.hpp"

// The check file's section of a training log, written only while a check
// file is chosen, so that a log without one stays as it always was: a title
// naming the file, a "Check # " line after every "Event # " line, and the
// epoch whose network was kept when training stops at the best one.

void write_check_head(textfile& log, const std::string& name, std::int16_t patterns);
// "Check # <epoch>", the summed error and the mean squared error as 12:6,
// and for one-of-N outputs the share classified right in per cent as 8:1.
void write_check_line(textfile& log, std::int32_t epoch, const checkfigures& f);
void write_best_check(textfile& log, std::int32_t epoch, const checkfigures& f);
