/*
 * readrow reads one line into a vector for both readvector and readmatrix. A number that cannot be
 * read only marks the row 3, and reading goes on. A failure pending after the line end is reported
 * through io_check. countlines walks the non-blank lines and then reopens the file at its first
 * line.
 */
#include "textfiles/patternread.hpp"

#include <limits>

#include "textfiles/ioresult.hpp"
#include "textfiles/runerror.hpp"

namespace {

constexpr std::int16_t unreadable = 3;

struct rowoutcome {
    std::int16_t result;
    bool reported; // a run-time error was reported and its hook returned
};

rowoutcome readrow(textfile& f, dynavec& v)
{
    std::int16_t result = 0;
    // value lives across the loop; at the line's end skip_blanks is false, read_real is skipped
    // and the last number is stored again.
    double value = 0.0; // what a line with no number at all gives
    const std::int16_t n = v.count();
    for (std::int16_t i = 1; i <= n; ++i) {
        if (f.skip_blanks()) value = f.read_real();
        // ioresult clears whatever code is pending, so the next element can still be read; that
        // element is left unchanged.
        if (ioresult() != 0) {
            result = unreadable;
            continue;
        }
        v.put(i, value);
    }
    f.readln();
    if (!io_check()) return {unreadable, true};
    return {result, false};
}

} // namespace

std::int16_t countlines(textfile& f)
{
    std::int16_t count = 0;
    for (;;) {
        const bool more = f.skip_separators();
        if (!io_check()) return count;
        if (!more) break;
        // The count stops at 32767 rather than overflowing int16.
        if (count < std::numeric_limits<std::int16_t>::max()) ++count;
        f.readln();
        if (!io_check()) return count;
    }
    // reset reopens the file at its first line; a failed reopen becomes a read error and is
    // reported at once.
    if (!f.reset()) set_io_error(io_read_error);
    io_check();
    return count;
}

std::int16_t readvector(textfile& f, dynavec& v) { return readrow(f, v).result; }

std::int16_t readmatrix(textfile& f, dynamat& m)
{
    std::int16_t result = 0;
    for (std::int16_t i = 1; i <= m.nrows(); ++i) {
        dynavec* row = nullptr;
        // getrow hands out the matrix's own row, which is filled in place.
        m.getrow(i, row);
        const rowoutcome outcome = readrow(f, *row);
        if (outcome.result != 0) result = outcome.result;
        if (outcome.reported) break;
    }
    return result;
}
