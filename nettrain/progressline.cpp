/*
 * Draws training progress on standard error only when standard error is a terminal, and no more
 * often than a coarse monotonic clock allows. Each drawing writes over the line in place and
 * records that a line now stands there. Because of that record, clear erases only when something
 * was actually drawn.
 */
#include "progressline.hpp"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "textfiles/numformat.hpp"

progressline::progressline() : shown_(::isatty(STDERR_FILENO) != 0) {}

namespace {

// "epoch 120  error 0.812345  check 1.234567"
std::string text(std::int32_t epoch, double error, std::optional<double> checkerror)
{
    std::string line = "epoch " + format_int(epoch, 0) + "  error " + format_real(error, 0, 6);
    if (checkerror) line += "  check " + format_real(*checkerror, 0, 6);
    return line;
}

} // namespace

void progressline::epoch(std::int32_t epoch, double error, std::optional<double> checkerror)
{
    if (!shown_) return;
    const std::int64_t now = coarse_clock();
    if (now < next_) return;
    // The next drawing is timed from now, not from next_, so after a long epoch the following
    // drawing still waits a full tenth of a second.
    next_ = now + interval;
    // Back to the line's start, the new text, and the rest of the old one gone.
    std::string line = "\r";
    line += text(epoch, error, checkerror);
    line += "\x1b[K";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    drawn_ = true;
}

void progressline::clear()
{
    if (!drawn_) return;
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}
