#pragma once

#include "commandline.hpp"

// nettrain run: the network's answer to every pattern of the data file, as
// gnat3's Run gives them: its log from a freshly emptied file, the results as
// Export results' CSV, or, with neither, each pattern's outputs on a line of
// standard output. The exit code.
int run_command(const runrequest& request);
