#pragma once

#include <cstdint>
#include <memory>

#include "textfiles/textfile.hpp"
#include "vectors/dynamat.hpp"

// The patterns of a training run in memory: each pattern's inputs and its
// desired outputs, row for row.
struct patternset {
    std::unique_ptr<dynamat> inputs;  // patterns x ninput
    std::unique_ptr<dynamat> desired; // patterns x noutput
    std::int16_t count() const { return inputs ? inputs->nrows() : 0; }
};

enum class readoutcome { read, nomemory, unreadable };

// Reads `count` patterns of ninput inputs and noutput desired outputs from f,
// which stands at its first pattern; a token that is no number fails the
// read. With a log, the matrices are logged as Train logs them ("IO MATRIX",
// "DESIRED MATRIX", "INPUT MATRIX"). On a failure set is left empty.
readoutcome read_patternset(textfile& f, std::int16_t count, int ninput, int noutput,
                            textfile* log, patternset& set);
