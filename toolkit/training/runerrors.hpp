#pragma once

#include <cstdint>

// The toolkit reports a fatal input/output failure (a log that cannot be
// written, a data file that cannot be read) through its run-time error hook,
// whose default ends the program. gnat3 must not lose the user's network to
// a full disk, so it records the failure instead and the command that caused
// it tells the user.

// Installs the recording hook.
void record_run_errors();

// The first code recorded since the last take (0 when none); cleared.
int take_run_error();
