#pragma once

#include "commandline.hpp"

// nettrain train: builds or reads the network, checks every file before
// anything is written, trains as gnat3's Train does (its log, from a freshly
// emptied file), then saves the network and the curve and prints the
// summary. The exit code.
int train_command(const trainrequest& request);
