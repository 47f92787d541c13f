/*
 * Splits a file into lines for a callback while holding no more than the current line. readfile
 * opens the path read-only and non-blocking, and scan_lines refuses anything that is not a regular
 * file. It then reads fixed chunks and passes each byte through a small state machine for CR, LF,
 * CR LF and Ctrl-Z. A false answer from the callback stops the scan, and a line that reaches
 * max_pattern_line_length aborts the scan with its number, which too_long_line turns into a
 * message.
 */
#include "training/linescan.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

constexpr std::size_t chunk = 1 << 16;
constexpr char ctrlz = 26;

// A file descriptor closed on every way out.
class readfile {
public:
    explicit readfile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
    }
    ~readfile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    readfile(const readfile&) = delete;
    readfile& operator=(const readfile&) = delete;

    // False also when the open failed (fd_ is -1), so scan_lines reads only from regular files and
    // never from pipes or devices.
    bool regular() const
    {
        struct stat st {};
        return fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
    }
    // Bytes read into buffer; 0 at the end, -1 on a failure.
    ssize_t read(char* buffer, std::size_t size) const
    {
        // Retries only when a signal interrupted the call; any other failure returns -1 to the
        // caller.
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0 || errno != EINTR) return n;
        }
    }

private:
    int fd_;
};

} // namespace

linescan scan_lines(const std::string& path,
                    const std::function<bool(std::int32_t number, std::string_view line)>& take)
{
    readfile file(path);
    if (!file.regular()) return {linescan::outcome::unreadable, 0};
    const auto buffer = std::make_unique<char[]>(chunk);
    std::string line;
    std::int32_t number = 1;
    bool aftercr = false; // the last byte was a CR: an LF now ends nothing more
    for (;;) {
        const ssize_t n = file.read(buffer.get(), chunk);
        if (n < 0) return {linescan::outcome::unreadable, 0};
        if (n == 0) break;
        for (ssize_t k = 0; k < n; ++k) {
            const char c = buffer[static_cast<std::size_t>(k)];
            if (c == '\n' && aftercr) {
                aftercr = false;
                continue;
            }
            aftercr = c == '\r';
            // Ctrl-Z ends the text as end of file does: a partial line is still delivered, but the
            // taker's answer no longer matters.
            if (c == ctrlz) {
                if (!line.empty()) take(number, line);
                return {};
            }
            if (c == '\r' || c == '\n') {
                if (!take(number, line)) return {};
                line.clear();
                ++number;
                continue;
            }
            // Checked before appending, so a line of exactly max_pattern_line_length characters is
            // accepted and the next byte aborts; memory stays bounded by one line however large
            // the file is.
            if (line.size() == max_pattern_line_length)
                return {linescan::outcome::toolong, number};
            line += c;
        }
    }
    // A last line without a line end is delivered; an empty remainder is not, so a trailing line
    // end adds no empty line.
    if (!line.empty()) take(number, line);
    return {};
}

std::string too_long_line(const std::string& path, std::int32_t line)
{
    return "Line " + std::to_string(line) + " of " + path + " is longer than " +
           std::to_string(max_pattern_line_length) + " characters; no pattern line is.";
}
