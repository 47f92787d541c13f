#pragma once

#include <string>
#include <vector>

#include "refusal.hpp"

// The files of one command by what they are to it, so that none is written
// over another and nothing that could block or is not a file is used.
enum class filerole {
    data,    // read
    check,   // read
    network, // read: the network trained or run
    log,     // written (may also be a device that never blocks, such as /dev/null)
    saved,   // written: the trained network
    curve,   // written
    results, // written
};

struct commandfile {
    filerole role;
    std::string path; // empty: the command has none
};

// A file to read: it must exist and be a regular file (a FIFO would block
// the reader, a folder holds no patterns).
refused check_readable(const std::string& path);

// The files written, before anything is: none may be another file of the
// command (the same file by identity, through links too; a new name by its
// place), except that the trained network may replace the one it was read
// from; each must be a regular file or not exist yet in a folder that does.
refused check_written(const std::vector<commandfile>& files);
