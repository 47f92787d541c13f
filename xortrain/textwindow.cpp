#include "textwindow.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Saved terminal state; plain globals so that the signal handlers can reach them.
termios saved_terminal;
volatile std::sig_atomic_t terminal_saved = 0;

extern "C" void on_interrupt(int)
{
    textwindow::restore();
    static const char newline[] = "\n";
    (void)!::write(STDOUT_FILENO, newline, 1);
    _exit(255);
}

extern "C" void on_terminate(int signo)
{
    textwindow::restore();
    std::signal(signo, SIG_DFL);
    std::raise(signo);
}

void restore_at_exit() { textwindow::restore(); }

} // namespace

void textwindow::restore()
{
    if (terminal_saved) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_terminal);
        terminal_saved = 0;
    }
}

textwindow::textwindow()
{
    // A buffer of our own: the window's output is not allocated on first use
    // (which the memory report would count), and the status line of every
    // epoch costs no system call until the key test flushes it.
    static char output[1 << 16];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    screen_ = isatty(STDOUT_FILENO) != 0;
    keyboard_ = isatty(STDIN_FILENO) != 0;
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_terminate);
    std::signal(SIGHUP, on_terminate);
    if (keyboard_ && tcgetattr(STDIN_FILENO, &saved_terminal) == 0) {
        termios raw = saved_terminal;
        // Keys arrive one at a time and unechoed; Ctrl+C still raises SIGINT.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        terminal_saved = 1;
        std::atexit(restore_at_exit);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw); // keys typed ahead are kept
    }
}

textwindow::~textwindow()
{
    flush();
    restore();
}

void textwindow::clear()
{
    if (screen_) write("\x1b[2J\x1b[H");
}

void textwindow::gotoxy(int column, int row)
{
    if (!screen_) return;
    std::fprintf(stdout, "\x1b[%d;%dH", row, column);
}

void textwindow::write(std::string_view text)
{
    for (char c : text) {
        if (c == '\n') continue; // the window ignores LF
        if (c == '\r') {
            std::fputs(screen_ ? "\r\n" : "\n", stdout);
            continue;
        }
        std::fputc(c, stdout);
    }
}

void textwindow::flush() { std::fflush(stdout); }

// Reads what standard input has for us. On a terminal: everything waiting (or,
// with wait, at least one key), up to the type-ahead size. Elsewhere: one byte.
bool textwindow::fillkeys(bool wait)
{
    if (inputended_) return false;
    if (keyboard_) {
        for (;;) {
            pollfd p{STDIN_FILENO, POLLIN, 0};
            const int timeout = (wait && nkeys_ == 0) ? -1 : 0;
            if (poll(&p, 1, timeout) <= 0 || !(p.revents & (POLLIN | POLLHUP))) break;
            char buffer[typeahead];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                inputended_ = true;
                break;
            }
            for (ssize_t k = 0; k < n && nkeys_ < typeahead; ++k) {
                keys_[(firstkey_ + nkeys_) % typeahead] = buffer[k];
                ++nkeys_;
            }
            if (!wait || nkeys_ > 0) break;
        }
        return nkeys_ > 0;
    }
    if (nkeys_ > 0) return true;
    char c = 0;
    if (::read(STDIN_FILENO, &c, 1) != 1) {
        inputended_ = true;
        return false;
    }
    keys_[firstkey_] = c;
    nkeys_ = 1;
    return true;
}

bool textwindow::keypressed()
{
    flush();
    return nkeys_ > 0 || fillkeys(false);
}

char textwindow::readkey()
{
    flush();
    if (nkeys_ == 0 && !fillkeys(true)) return 0;
    const char c = keys_[firstkey_];
    firstkey_ = (firstkey_ + 1) % typeahead;
    --nkeys_;
    return c;
}

std::string textwindow::readline()
{
    std::string line;
    for (;;) {
        const char c = readkey();
        if (c == 0 && inputended_ && nkeys_ == 0) break;
        if (c == '\r' || c == '\n') break;
        line.push_back(c);
    }
    return line;
}
