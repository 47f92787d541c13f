#pragma once

#include <memory>
#include <string>

#include "textfiles/textfile.hpp"
#include "training/checkset.hpp"
#include "training/patterncheck.hpp"

// A check file's patterns, read once before a Train by the data file's own
// steps, so that a check file is refused wherever the data file would be.
struct checkload {
    // usable when read; else unreadable, refused (why) or declined (which line).
    patterncheck look = patterncheck::usable();
    bool nomemory = false;         // looked usable, but the matrices could not be made
    std::unique_ptr<checkset> set; // the patterns, when read
};

// Reads the check patterns of file (open for reading at its first line; path
// is its name, for measuring its lines) for a network of ninput inputs and
// noutput outputs: count_pattern_lines, check_pattern_shape as for training
// (longer lines used in part only when use_longer agrees), read_patternset
// without a log. The file is left open.
checkload load_checkset(textfile& file, const std::string& path, int ninput, int noutput,
                        const longerlines& use_longer);
