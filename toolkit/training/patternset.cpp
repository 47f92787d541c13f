/*
 * Loads a pattern file's numbers into a patternset. It allocates one matrix of count rows for
 * whole lines of ninput + noutput numbers and another for the noutput desired outputs. It reads
 * them with readmatrix, then splits the output columns out, logging them when a log is given.
 */
#include "training/patternset.hpp"

#include <new>

#include "textfiles/patternintake.hpp"
#include "textfiles/patternread.hpp"
#include "training/runerrors.hpp"

readoutcome read_patternset(textfile& f, std::int16_t count, int ninput, int noutput,
                            textfile* log, patternset& set)
{
    // Cleared first so that every failure return leaves set empty; the result is moved in only
    // once everything has succeeded.
    set = patternset{};
    patternset read;
    try {
        read.inputs = std::make_unique<dynamat>(count, static_cast<std::int16_t>(ninput + noutput));
        read.desired = std::make_unique<dynamat>(count, static_cast<std::int16_t>(noutput));
    } catch (const std::bad_alloc&) {
        return readoutcome::nomemory;
    }
    take_run_error();
    if (readmatrix(f, *read.inputs) != 0 || take_run_error() != 0) return readoutcome::unreadable;
    // The inputs matrix holds whole pattern lines until the split.
    if (log)
        split_patterns(*log, *read.inputs, *read.desired);
    else
        split_columns(*read.inputs, *read.desired);
    set = std::move(read);
    return readoutcome::read;
}
