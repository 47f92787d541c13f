/*
 * Makes oversized or broken-pipe writes fail with an error instead of killing the process.
 */
#include "stream/writesignals.hpp"

#include <csignal>

void ignore_write_signals()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}
