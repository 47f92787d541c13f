#pragma once

// Ctrl+C (SIGINT) during training: the first asks the run to stop after the
// current epoch, so that the log, the network and the curve are still
// written; a second ends the program at once with exit_interrupted, while
// the epochs and the log go on. While the files after the run are written a
// second Ctrl+C waits for them (a network is never left half replaced, nor a
// temporary file behind), and the program then ends with exit_interrupted.

// Installs the handler; training starts with it.
void catch_interrupts();
// Whether a Ctrl+C came since catch_interrupts.
bool stop_asked();
// From here a second Ctrl+C waits instead of ending the program.
void defer_interrupts();
// Whether a second Ctrl+C came while it waited.
bool ended_by_interrupt();
