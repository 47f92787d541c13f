#include "textfiles/textfile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "textfiles/ioresult.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/numtoken.hpp"

namespace {
constexpr int cr = 13;
constexpr int lf = 10;

// /dev/null, /dev/zero and /dev/full (the system's memory devices 1:3, 1:5
// and 1:7): writes there never wait, so a log may go there.
bool never_blocks(const struct stat& info)
{
    if (!S_ISCHR(info.st_mode) || major(info.st_rdev) != 1) return false;
    const unsigned device = minor(info.st_rdev);
    return device == 3 || device == 5 || device == 7;
}
} // namespace

textfile::textfile() : buffer_(std::make_unique<char[]>(buffer_size)) {}

textfile::~textfile()
{
    if (mode_ != filemode::closed) close_file();
}

void textfile::assign(std::string_view name)
{
    if (mode_ != filemode::closed && !close_file()) set_io_error(io_write_error);
    name_.assign(name);
}

// Without blocking: a FIFO would otherwise hold the open for ever, for
// reading until a writer comes, for writing until a reader does (without one
// the open now fails at once). open_file refuses what could block later.
bool textfile::reset() { return open_file(O_RDONLY | O_NONBLOCK, filemode::reading); }

bool textfile::rewrite()
{
    return open_file(O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, filemode::writing);
}

bool textfile::append() { return open_file(O_WRONLY | O_APPEND | O_NONBLOCK, filemode::writing); }

bool textfile::open_file(int flags, filemode mode)
{
    if (mode_ != filemode::closed && !close_file()) set_io_error(io_write_error);
    // A name holding a NUL would open a shorter name than the one given.
    if (name_.empty() || name_.find('\0') != std::string::npos) return false;
    // A terminal is refused below, but must not become the program's
    // controlling terminal on the way.
    const int fd = ::open(name_.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return false;
    // For reading, nothing but a regular file: a FIFO can block a rewind for
    // ever and a device such as /dev/zero never ends. For writing, a device
    // that never waits may stand in for a file as well; a FIFO or a terminal
    // could hold any write for ever, and a folder cannot be written.
    struct stat info {};
    bool usable = ::fstat(fd, &info) == 0 &&
                  (S_ISREG(info.st_mode) || (mode == filemode::writing && never_blocks(info)));
    // Neither waits once open; the flag only kept the open from blocking.
    if (usable && (flags & O_NONBLOCK) != 0)
        usable = ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    if (!usable) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    mode_ = mode;
    pos_ = 0;
    end_ = 0;
    atend_ = false;
    return true;
}

bool textfile::sameas(std::string_view name) const
{
    if (mode_ == filemode::closed) return false;
    const std::string other(name);
    struct stat mine {
    }, theirs{};
    return ::fstat(fd_, &mine) == 0 && ::stat(other.c_str(), &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

void textfile::close()
{
    if (mode_ == filemode::closed) {
        set_io_error(io_not_open);
        return;
    }
    if (!close_file()) set_io_error(io_write_error);
}

// Closes whatever the pending error; false when buffered text could not be
// written or the system reports a failure on closing.
bool textfile::close_file()
{
    bool ok = mode_ != filemode::writing || write_buffer();
    if (::close(fd_) != 0) ok = false;
    fd_ = -1;
    mode_ = filemode::closed;
    pos_ = 0;
    end_ = 0;
    atend_ = false;
    return ok;
}

void textfile::flush()
{
    if (!writable()) return;
    if (!write_buffer()) set_io_error(io_write_error);
}

// Writes the waiting bytes; they are dropped either way.
bool textfile::write_buffer()
{
    const char* next = buffer_.get();
    std::size_t left = pos_;
    pos_ = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd_, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        next += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool textfile::refill()
{
    if (atend_) return false;
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.get(), buffer_size);
    } while (n < 0 && errno == EINTR);
    pos_ = 0;
    if (n > 0) {
        end_ = static_cast<std::size_t>(n);
        return true;
    }
    end_ = 0;
    atend_ = true;
    if (n < 0) set_io_error(io_read_error);
    return false;
}

bool textfile::readable()
{
    if (io_pending() != 0) return false;
    if (mode_ == filemode::reading) return true;
    set_io_error(mode_ == filemode::closed ? io_not_open : io_not_input);
    return false;
}

bool textfile::writable()
{
    if (io_pending() != 0) return false;
    if (mode_ == filemode::writing) return true;
    set_io_error(mode_ == filemode::closed ? io_not_open : io_not_output);
    return false;
}

bool textfile::eof()
{
    if (!readable()) return true;
    return peek() == end_of_file;
}

bool textfile::eoln()
{
    if (!readable()) return true;
    const int c = peek();
    return c == end_of_file || c == cr || c == lf;
}

// Takes a CR, a CR LF or an LF at the current position.
void textfile::skip_line_end()
{
    const int c = peek();
    if (c == cr) {
        ++pos_;
        if (peek() == lf) ++pos_;
    } else if (c == lf) {
        ++pos_;
    }
}

void textfile::readln()
{
    if (!readable()) return;
    for (int c = peek(); c != end_of_file && c != cr && c != lf; c = peek())
        ++pos_;
    skip_line_end();
}

std::string textfile::read_line()
{
    std::string line;
    if (!readable()) return line;
    for (int c = peek(); c != end_of_file && c != cr && c != lf; c = peek()) {
        if (line.size() < max_line) line += static_cast<char>(c);
        ++pos_;
    }
    skip_line_end();
    return line;
}

bool textfile::skip_blanks()
{
    if (!readable()) return false;
    int c = peek();
    while (c != end_of_file && c <= ' ' && c != cr && c != lf) {
        ++pos_;
        c = peek();
    }
    return c > ' ';
}

bool textfile::skip_separators()
{
    if (!readable()) return false;
    int c = peek();
    while (c != end_of_file && c <= ' ') {
        ++pos_;
        c = peek();
    }
    return c != end_of_file;
}

// Takes the whole token at the current position, keeping its first `room`
// characters; gives its length.
std::size_t textfile::read_token(char* kept, std::size_t room)
{
    std::size_t length = 0;
    for (int c = peek(); c > ' '; c = peek()) {
        if (length < room) kept[length] = static_cast<char>(c);
        ++length;
        ++pos_;
    }
    return length;
}

std::int16_t textfile::read_int()
{
    if (!skip_separators()) return 0;
    char token[max_int_token];
    const std::size_t length = read_token(token, sizeof token);
    std::int16_t value = 0;
    if (length > sizeof token || !parse_int_token({token, length}, value)) {
        set_io_error(io_bad_number);
        return 0;
    }
    return value;
}

double textfile::read_real()
{
    if (!skip_separators()) return 0.0;
    char token[max_real_token];
    const std::size_t length = read_token(token, sizeof token);
    double value = 0.0;
    if (length > sizeof token || !parse_real_token({token, length}, value)) {
        set_io_error(io_bad_number);
        return 0.0;
    }
    return value;
}

void textfile::write(std::string_view text)
{
    if (!writable()) return;
    while (!text.empty()) {
        if (pos_ == buffer_size && !write_buffer()) {
            set_io_error(io_write_error);
            return;
        }
        const std::size_t n = std::min(buffer_size - pos_, text.size());
        std::memcpy(buffer_.get() + pos_, text.data(), n);
        pos_ += n;
        text.remove_prefix(n);
    }
}

void textfile::writeln() { write("\r\n"); }

void textfile::write_real(double x, int w, int d) { write(format_real(x, w, d)); }

void textfile::write_int(long long n, int w) { write(format_int(n, w)); }
