#pragma once

#include <functional>
#include <string>
#include <string_view>

// The log offered to a Train or Run that has none: beside the data file, its
// stem followed by the command's suffix ("digits.dat" and "-train.log" give
// "digits-train.log", as "digits-train.dat" does: the word is not doubled),
// so that a new user is one click from a run. It obeys
// the rules of any log: never a file the session uses (the data or check
// file), only a regular file or a new one, in a folder that can be written.
struct logproposal {
    std::string path;   // absolute; empty when none may be offered
    std::string whynot; // why none is, for the user ("... is a FIFO")
    // The file is there: the first Train or Run replaces it (or adds to it
    // with Append).
    bool exists = false;
};

// in_use names what a path is to the session ("data file", "check file") or
// gives an empty text.
logproposal propose_log(const std::string& datafile, std::string_view suffix,
                        const std::function<std::string(const std::string&)>& in_use);
