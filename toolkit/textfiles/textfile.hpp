#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum class filemode : std::uint8_t { closed, reading, writing };

// A text file: a bound name, an open mode and a buffer of its own over a
// binary file, so that reading does not cost a system call per character.
//
// Reading: a line ends at CR, at CR LF (one line end) or at an LF alone. The
// file ends at Ctrl-Z (code 26) or at its physical end; a Ctrl-Z is never
// read past. Between numbers, every character of code 32 or less other than
// CR, LF and Ctrl-Z is a separator (space, tab, other control codes).
// Writing: every line end is CR LF.
//
// Failures are left as the pending input/output error (ioresult.hpp); while
// one is pending, reads give 0 or nothing and writes write nothing. Opening
// does not look at the pending error and reports only by its result.
class textfile {
public:
    textfile();
    // Closes an open file, writing its buffered text; a failure there is lost.
    ~textfile();
    textfile(const textfile&) = delete;
    textfile& operator=(const textfile&) = delete;

    // Binds a name, kept as given, never cut or changed. A file still open on
    // the handle is closed first (as by close).
    void assign(std::string_view name);
    const std::string& name() const { return name_; }
    filemode mode() const { return mode_; }

    // Open the bound name, closing the handle first if it is open: reset for
    // reading at the first line (also how a file is rewound), rewrite to
    // create or empty it for writing, append to write at the end of an
    // existing file. False when the file cannot be opened; the handle is then
    // closed. Opening never waits (on a FIFO, say), and only what cannot
    // block later is opened: a regular file, and for writing also a device
    // that never waits (/dev/null, /dev/zero, /dev/full). A FIFO, a terminal
    // or a folder is refused.
    bool reset();
    bool rewrite();
    bool append();

    // Whether the open file is the file that name names (the same device
    // and inode, whatever the path: links included). False when closed or
    // when name names nothing. Lets a program refuse to empty its own input.
    bool sameas(std::string_view name) const;

    // Writes the buffered text and closes; the handle keeps its name. A write
    // failure records 101, a closed handle 103.
    void close();
    // Writes the buffered text, the file staying open; failure records 101.
    void flush();

    // Reading. A handle that is not open for reading records 103 (closed) or
    // 104 (open for writing).

    // At Ctrl-Z or the physical end; also true while an error is pending or
    // the handle cannot be read, so a loop on it always ends.
    bool eof();
    // At a line end or at the end of the file (or, as for eof, unreadable).
    bool eoln();
    // Skips the rest of the line and its line end.
    void readln();
    // The rest of the line, of which up to 255 characters are kept, then
    // moves to the next line.
    std::string read_line();
    // Skip separators and line ends, then read one number token. At the end
    // of the file: 0 and no error. A token that is not a number: 0 and 106.
    std::int16_t read_int();
    double read_real();
    // Skips separators on the current line only; true when a token follows
    // on it.
    bool skip_blanks();
    // Skips separators and line ends; true when a token follows (not the end
    // of the file).
    bool skip_separators();

    // Writing. A handle that is not open for writing records 103 (closed) or
    // 105 (open for reading); a failed write of the buffer records 101 and
    // its text is dropped.
    void write(std::string_view text);
    // CR LF.
    void writeln();
    // x as w:d and n as w (numformat.hpp).
    void write_real(double x, int w, int d);
    void write_int(long long n, int w);

    static constexpr std::size_t buffer_size = 4096; // bytes
    static constexpr std::size_t max_line = 255;     // characters kept by read_line

private:
    static constexpr int end_of_file = -1;
    static constexpr unsigned char ctrlz = 26;

    // The next character without taking it; end_of_file at Ctrl-Z or the end.
    int peek()
    {
        if (pos_ == end_ && !refill()) return end_of_file;
        const auto c = static_cast<unsigned char>(buffer_[pos_]);
        return c == ctrlz ? end_of_file : c;
    }
    bool refill();
    bool readable();
    bool writable();
    void skip_line_end();
    std::size_t read_token(char* kept, std::size_t room);
    bool open_file(int flags, filemode mode);
    bool write_buffer();
    bool close_file();

    std::string name_;
    filemode mode_ = filemode::closed;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0; // reading: next byte; writing: bytes waiting
    std::size_t end_ = 0; // reading: bytes held
    bool atend_ = false;  // reading: the physical end was met (or a read failed)
};
