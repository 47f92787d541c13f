#include "interrupt.hpp"

#include <csignal>
#include <unistd.h>

#include "refusal.hpp"

namespace {

volatile std::sig_atomic_t interrupts = 0;
volatile std::sig_atomic_t at_once = 1; // a second Ctrl+C ends the program on the spot
std::sig_atomic_t on_terminal = 0;      // standard error shows the progress line

void on_interrupt(int)
{
    // SIGINT is blocked while its handler runs: the count cannot be torn.
    interrupts = interrupts + 1;
    if (interrupts >= 2 && at_once) {
        // The progress line ends: the shell's prompt starts a line of its own.
        if (on_terminal) {
            static const char newline = '\n';
            [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, &newline, 1);
        }
        ::_exit(exit_interrupted);
    }
}

} // namespace

void catch_interrupts()
{
    on_terminal = ::isatty(STDERR_FILENO) ? 1 : 0;
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

bool stop_asked() { return interrupts > 0; }

void defer_interrupts() { at_once = 0; }

bool ended_by_interrupt() { return interrupts >= 2; }
