#pragma once

#include <optional>
#include <string>

// What a path names, for a user told why it cannot be used as a file the
// program reads: nothing when it is a regular file (through links), else
// "does not exist", "is a folder", "is a FIFO", "is a device", "is a socket"
// or "is not a regular file". Asked without opening anything, so that a FIFO
// never holds the window.
std::optional<std::string> not_a_regular_file(const std::string& path);
