#include "textwindow.hpp"

#include <charconv>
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
    // (which the memory report would count), and writing costs no system call
    // until the window is flushed.
    static char output[1 << 16];
    std::setvbuf(stdout, output, _IOFBF, sizeof output);
    screen_ = isatty(STDOUT_FILENO) != 0;
    keyboard_ = isatty(STDIN_FILENO) != 0;
    std::signal(SIGINT, on_interrupt);
    // Every other signal that ends the program by default gives the terminal
    // back first. Faults (SIGSEGV and the like) are left to their default and
    // to the sanitizers, which report them.
    for (const int signo : {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                            SIGVTALRM, SIGPROF})
        std::signal(signo, on_terminate);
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
    // Once per epoch: cheaper than a printf. An int takes at most 11 characters.
    char move[32] = "\x1b[";
    char* p = std::to_chars(move + 2, move + 13, row).ptr;
    *p++ = ';';
    p = std::to_chars(p, p + 11, column).ptr;
    *p++ = 'H';
    fwrite_unlocked(move, 1, static_cast<std::size_t>(p - move), stdout);
}

void textwindow::write(std::string_view text)
{
    // One thread writes: the unlocked stdio calls skip a lock per call.
    const char* run = text.data();
    const char* const end = run + text.size();
    for (const char* c = run; c != end; ++c) {
        if (*c != '\r' && *c != '\n') continue;
        fwrite_unlocked(run, 1, static_cast<std::size_t>(c - run), stdout);
        if (*c == '\r') { // LF is ignored
            if (screen_) putc_unlocked('\r', stdout);
            putc_unlocked('\n', stdout);
        }
        run = c + 1;
    }
    fwrite_unlocked(run, 1, static_cast<std::size_t>(end - run), stdout);
}

void textwindow::flush() { std::fflush(stdout); }

void textwindow::take_keys(bool wait)
{
    while (!inputended_) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, (wait && nkeys_ == 0) ? -1 : 0) <= 0) return;
        char buffer[typeahead];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            inputended_ = true;
            return;
        }
        for (ssize_t k = 0; k < n && nkeys_ < typeahead; ++k) {
            keys_[(firstkey_ + nkeys_) % typeahead] = buffer[k];
            ++nkeys_;
        }
        if (!wait || nkeys_ > 0) return;
    }
}

bool textwindow::fill_input()
{
    if (inpos_ < inend_) return true;
    if (inputended_) return false;
    flush(); // whoever feeds our input may be waiting for our output
    const ssize_t n = ::read(STDIN_FILENO, inbuf_, sizeof inbuf_);
    if (n <= 0) {
        inputended_ = true;
        return false;
    }
    inpos_ = 0;
    inend_ = static_cast<std::size_t>(n);
    return true;
}

bool textwindow::keypressed()
{
    if (!keyboard_) return fill_input();
    if (nkeys_ > 0) return true;
    const clock::time_point now = clock::now();
    if (now - lastlook_ < refresh) return false;
    lastlook_ = now;
    flush();
    take_keys(false);
    return nkeys_ > 0;
}

char textwindow::readkey()
{
    if (!keyboard_) return fill_input() ? inbuf_[inpos_++] : 0;
    flush();
    if (nkeys_ == 0) take_keys(true);
    if (nkeys_ == 0) return 0;
    const char c = keys_[firstkey_];
    firstkey_ = (firstkey_ + 1) % typeahead;
    --nkeys_;
    return c;
}

std::string textwindow::readline()
{
    flush();
    std::string line;
    for (;;) {
        if (!keyboard_ && !fill_input()) break;
        const char c = readkey();
        if (keyboard_ && c == 0 && inputended_) break;
        if (c == '\r' || c == '\n') break;
        line.push_back(c);
    }
    return line;
}
