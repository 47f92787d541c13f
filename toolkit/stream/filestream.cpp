#include "stream/filestream.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openflags(streammode mode)
{
    switch (mode) {
    case streammode::read: return O_RDONLY;
    case streammode::create: return O_RDWR | O_CREAT | O_TRUNC;
    case streammode::readwrite: return O_RDWR;
    }
    return O_RDONLY;
}

// A full device is the short write of the table; anything else the system's own error.
bool isdevicefull(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

} // namespace

filestream::filestream(const std::filesystem::path& path, streammode mode)
{
    const int fd = ::open(path.c_str(), openflags(mode) | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail(stream_open_error, errno);
        return;
    }
    adopt(fd);
}

filestream::filestream(int fd)
{
    if (fd < 0) {
        fail(stream_open_error, EBADF);
        return;
    }
    adopt(fd);
}

void filestream::adopt(int fd)
{
    // The file is ours from here on, even when the buffer cannot be had.
    try {
        buffer_.resize(buffer_size);
    } catch (...) {
        ::close(fd);
        throw;
    }
    fd_ = fd;
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) {
        sizeknown_ = true;
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
}

filestream::~filestream() { close(); }

std::uint64_t filestream::remaining() const
{
    if (!sizeknown_) return UINT64_MAX;
    const std::uint64_t pos = position();
    return size_ > pos ? size_ - pos : 0;
}

std::size_t filestream::device_read(std::uint8_t* dst, std::size_t n)
{
    if (fd_ < 0) {
        fail(stream_sys_error, EBADF);
        return 0;
    }
    if (wlen_ > 0) {
        writebuffer();
        if (status() != stream_ok) return 0;
    }
    std::size_t got = 0;
    while (got < n) {
        if (read_ahead() == 0) {
            const ssize_t r = ::read(fd_, buffer_.data(), buffer_.size());
            if (r < 0) {
                if (errno == EINTR) continue;
                fail(stream_sys_error, errno);
                return got;
            }
            if (r == 0) return got;
            set_read_ahead(buffer_.data(), buffer_.data() + r);
            filepos_ += static_cast<std::uint64_t>(r);
        }
        const std::size_t k = std::min(n - got, read_ahead());
        std::memcpy(dst + got, readnext_, k);
        readnext_ += k;
        got += k;
    }
    return got;
}

void filestream::device_write(const std::uint8_t* src, std::size_t n)
{
    if (fd_ < 0) {
        fail(stream_sys_error, EBADF);
        return;
    }
    if (read_ahead() > 0) {
        // Give back the bytes read ahead so the write lands where reading stopped.
        const auto back = static_cast<off_t>(read_ahead());
        if (::lseek(fd_, -back, SEEK_CUR) < 0) {
            fail(stream_sys_error, errno);
            return;
        }
        filepos_ -= static_cast<std::uint64_t>(back);
    }
    forget_read_ahead();
    while (n > 0) {
        const std::size_t k = std::min(n, buffer_.size() - wlen_);
        std::memcpy(buffer_.data() + wlen_, src, k);
        wlen_ += k;
        src += k;
        n -= k;
        if (wlen_ == buffer_.size()) {
            writebuffer();
            if (status() != stream_ok) return;
        }
    }
    size_ = std::max(size_, position());
}

void filestream::writebuffer()
{
    std::size_t done = 0;
    while (done < wlen_) {
        const ssize_t r = ::write(fd_, buffer_.data() + done, wlen_ - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            if (isdevicefull(errno))
                fail(stream_short_write, 0);
            else
                fail(stream_sys_error, errno);
            break;
        }
        if (r == 0) {
            fail(stream_short_write, 0);
            break;
        }
        done += static_cast<std::size_t>(r);
        filepos_ += static_cast<std::uint64_t>(r);
    }
    wlen_ = 0;
    // Start the disk on what is written so far, without waiting for it: a
    // large file then reaches the disk while the rest is still being encoded,
    // and sync has little left to wait for.
    if (filepos_ >= writeback_ + writeback_step) {
        ::sync_file_range(fd_, static_cast<off_t>(writeback_),
                          static_cast<off_t>(filepos_ - writeback_), SYNC_FILE_RANGE_WRITE);
        writeback_ = filepos_;
    }
}

void filestream::flush()
{
    if (fd_ >= 0 && wlen_ > 0) writebuffer();
}

void filestream::sync()
{
    flush();
    if (fd_ >= 0 && ::fsync(fd_) != 0) {
        if (isdevicefull(errno))
            fail(stream_short_write, 0);
        else
            fail(stream_sys_error, errno);
    }
}

void filestream::close()
{
    if (fd_ < 0) return;
    flush();
    if (::close(fd_) != 0) {
        if (isdevicefull(errno))
            fail(stream_short_write, 0);
        else
            fail(stream_sys_error, errno);
    }
    fd_ = -1;
    forget_read_ahead();
}
