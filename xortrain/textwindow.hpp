#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// The text window of the console trainer, on the terminal it was started from.
//
// On a terminal: keys are read raw and without echo, the screen is cleared and
// the cursor moved with ANSI sequences, and the terminal is restored on every
// way out (normal end, fatal error, Ctrl+C, SIGTERM). Not on a terminal (pipes,
// CI): no escape codes, cursor moves are ignored, and the keys are the bytes of
// standard input, taken one per key test, with no waiting at end of input.
//
// In the window the character CR ends a line and LF is ignored, so a line end
// is CR LF.
class textwindow {
public:
    textwindow();
    ~textwindow();
    textwindow(const textwindow&) = delete;
    textwindow& operator=(const textwindow&) = delete;

    void clear();
    // Column and row are 1-based.
    void gotoxy(int column, int row);
    void write(std::string_view text);
    void endline() { write("\r\n"); }
    void writeline(std::string_view text)
    {
        write(text);
        endline();
    }

    // Whether a key is waiting. On a terminal, keys typed ahead are kept (up to
    // 64) and taken one at a time.
    bool keypressed();
    // The next key; waits for one on a terminal. 0 at end of input.
    char readkey();
    // Waits for a line of input (the Enter key) and returns it without its end;
    // at end of input at once.
    std::string readline();

    void flush();

    // Puts the terminal back as it was; safe to call more than once, and from a
    // signal handler.
    static void restore();

    // Whether keys come from a terminal (someone can answer a prompt).
    bool keyboard() const { return keyboard_; }

private:
    using clock = std::chrono::steady_clock;

    // Terminal: moves the keys waiting on standard input into the type-ahead
    // buffer; with wait, blocks until there is one.
    void take_keys(bool wait);
    // Elsewhere: the next bytes of standard input into inbuf_; false at its end.
    bool fill_input();

    bool screen_ = false;   // standard output is a terminal
    bool keyboard_ = false; // standard input is a terminal
    bool inputended_ = false;

    // Terminal type-ahead ring.
    static constexpr std::size_t typeahead = 64;
    char keys_[typeahead] = {};
    std::size_t firstkey_ = 0;
    std::size_t nkeys_ = 0;

    // Standard input that is not a terminal, read in blocks, one byte a key.
    char inbuf_[4096] = {};
    std::size_t inpos_ = 0;
    std::size_t inend_ = 0;

    // A terminal is looked at (keys polled, output shown) at most this often
    // while training runs: the screen cannot show more, and a system call per
    // epoch would cost more than the epoch.
    static constexpr std::chrono::milliseconds refresh{15};
    clock::time_point lastlook_{};
};
