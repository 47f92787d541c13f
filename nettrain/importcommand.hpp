#pragma once

#include "commandline.hpp"

// nettrain import: a CSV table to a pattern file (and a check file of rows
// held out), with the table's encoding on line 2, and a summary of what was
// found on standard output. The exit code.
int import_command(const importrequest& request);
