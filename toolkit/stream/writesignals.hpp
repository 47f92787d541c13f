#pragma once

// Makes failed writes errors instead of deaths. By default a write past the
// file-size limit (SIGXFSZ) or into a closed pipe (SIGPIPE) ends the process
// on the spot: a log is cut, a temporary file is left behind and no report is
// made. With both ignored the write fails (EFBIG, EPIPE) and takes the
// program's ordinary error path. Each program calls this once at start-up.
void ignore_write_signals();
