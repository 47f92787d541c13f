#include "stream/filestream.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <thread>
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

// A full device is the short write of the table; anything else the system's
// own error, a file-size limit (EFBIG) among them: there the device has room,
// and the user must hear of the limit, not of a full disk.
bool isdevicefull(int err) { return err == ENOSPC || err == EDQUOT; }

// What one transfer gave: the bytes moved, and errno when it failed (a
// write the system took no byte of fails with ENOSPC).
struct transferred {
    std::size_t bytes = 0;
    int err = 0;
};

transferred write_all(int fd, const std::uint8_t* data, std::size_t n)
{
    transferred t;
    while (t.bytes < n) {
        const ssize_t r = ::write(fd, data + t.bytes, n - t.bytes);
        if (r < 0) {
            if (errno == EINTR) continue;
            t.err = errno;
            break;
        }
        if (r == 0) {
            t.err = ENOSPC;
            break;
        }
        t.bytes += static_cast<std::size_t>(r);
    }
    return t;
}

transferred read_some(int fd, std::uint8_t* data, std::size_t n)
{
    for (;;) {
        const ssize_t r = ::read(fd, data, n);
        if (r >= 0) return {static_cast<std::size_t>(r), 0};
        if (errno != EINTR) return {0, errno};
    }
}

} // namespace

// The second thread of a long transfer: one read or write at a time, posted
// by the stream and waited for before the stream touches that buffer again.
class filestream::pipe {
public:
    // A pipe for reads or writes; null when the system gives no thread.
    static std::unique_ptr<pipe> start(int fd, bool writing)
    {
        try {
            auto p = std::unique_ptr<pipe>(new pipe(fd, writing));
            p->thread_ = std::thread([q = p.get()] { q->serve(); });
            return p;
        } catch (const std::system_error&) {
            return nullptr;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    ~pipe()
    {
        {
            const std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        posted_.notify_one();
        if (thread_.joinable()) thread_.join(); // not when the thread could not start
    }

    // A write of data[0 .. n) (a pipe for writes), or a read of up to n
    // bytes into data (for reads).
    void post(std::uint8_t* data, std::size_t n)
    {
        {
            const std::lock_guard lock(mutex_);
            data_ = data;
            n_ = n;
            done_ = false;
            ready_ = true;
        }
        busy_ = true;
        posted_.notify_one();
    }

    bool busy() const { return busy_; }
    bool writing() const { return writing_; }

    // Waits for the transfer posted last and gives its outcome.
    transferred wait()
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return done_; });
        busy_ = false;
        return outcome_;
    }

private:
    pipe(int fd, bool writing) : writing_(writing), fd_(fd) {}

    void serve()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            posted_.wait(lock, [this] { return ready_ || quitting_; });
            if (quitting_) return;
            ready_ = false;
            lock.unlock();
            const transferred t = writing_ ? write_all(fd_, data_, n_) : read_some(fd_, data_, n_);
            lock.lock();
            outcome_ = t;
            done_ = true;
            finished_.notify_one();
        }
    }

    // The stream's side, which it reads at every transfer: away from the
    // cache lines that the thread writes.
    bool busy_ = false;  // posted, not yet waited for
    const bool writing_; // a pipe for writes
    const int fd_;

    // The thread's side. Under mutex_: the posted transfer, and its outcome
    // once done_.
    alignas(64) std::mutex mutex_;
    std::condition_variable posted_, finished_;
    std::uint8_t* data_ = nullptr;
    std::size_t n_ = 0;
    bool ready_ = false;
    bool done_ = false;
    bool quitting_ = false;
    transferred outcome_;
    std::thread thread_;
};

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
    if (pipe_ && pipe_->writing()) {
        stop_pipe();
        if (status() != stream_ok) return 0;
    }
    std::size_t got = 0;
    while (got < n) {
        if (read_ahead() == 0 && !fillbuffer()) return got;
        const std::size_t k = std::min(n - got, read_ahead());
        std::memcpy(dst + got, readnext_, k);
        readnext_ += k;
        got += k;
    }
    return got;
}

bool filestream::fillbuffer()
{
    if (pipe_ && pipe_->busy()) {
        const transferred t = pipe_->wait();
        if (t.err != 0 || t.bytes == 0) {
            stop_pipe();
            if (t.err != 0) fail(stream_sys_error, t.err);
            return false;
        }
        std::swap(buffer_, spare_);
        set_read_ahead(buffer_.data(), buffer_.data() + t.bytes);
        filepos_ += t.bytes;
        // The buffer the pipe started beside may still be the small one.
        try {
            spare_.resize(pipe_buffer_size);
        } catch (const std::bad_alloc&) {
        }
        pipe_->post(spare_.data(), spare_.size());
        return true;
    }
    const transferred t = read_some(fd_, buffer_.data(), buffer_.size());
    if (t.err != 0) {
        fail(stream_sys_error, t.err);
        return false;
    }
    if (t.bytes == 0) return false;
    set_read_ahead(buffer_.data(), buffer_.data() + t.bytes);
    filepos_ += t.bytes;
    // The next buffer is read meanwhile.
    if (pipe_running(t.bytes, false)) pipe_->post(spare_.data(), spare_.size());
    return true;
}

bool filestream::pipe_running(std::size_t n, bool writing)
{
    if (pipe_) return true;
    if (writing != run_writing_) {
        run_writing_ = writing;
        run_ = 0;
    }
    run_ += n;
    if (!sizeknown_ || run_ < pipe_start) return false;
    try {
        spare_.resize(pipe_buffer_size);
        // Reading, the buffer holds what is read ahead and stays as it is;
        // writing, it has just been written out.
        if (writing) buffer_.resize(pipe_buffer_size);
    } catch (const std::bad_alloc&) {
        spare_ = {};
        return false;
    }
    pipe_ = pipe::start(fd_, writing);
    return pipe_ != nullptr;
}

void filestream::finish_pipe_write()
{
    if (!pipe_ || !pipe_->busy() || !pipe_->writing()) return;
    const transferred t = pipe_->wait();
    if (t.err == 0) return;
    if (isdevicefull(t.err))
        fail(stream_short_write, 0);
    else
        fail(stream_sys_error, t.err);
}

void filestream::stop_pipe()
{
    if (!pipe_) return;
    if (pipe_->busy()) {
        if (pipe_->writing()) {
            finish_pipe_write();
        } else {
            // The system's position is past the buffer read ahead: back to
            // where the stream is.
            const transferred t = pipe_->wait();
            if (t.bytes > 0 && ::lseek(fd_, -static_cast<off_t>(t.bytes), SEEK_CUR) < 0)
                fail(stream_sys_error, errno);
        }
    }
    pipe_.reset();
    run_ = 0;
}

void filestream::device_write(const std::uint8_t* src, std::size_t n)
{
    if (fd_ < 0) {
        fail(stream_sys_error, EBADF);
        return;
    }
    if (pipe_ && !pipe_->writing()) {
        stop_pipe();
        if (status() != stream_ok) return;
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
    if (pipe_) {
        // The last buffer written, before this one goes.
        finish_pipe_write();
        if (status() != stream_ok) {
            wlen_ = 0;
            return;
        }
        start_writeback();
        std::swap(buffer_, spare_);
        pipe_->post(spare_.data(), wlen_);
        filepos_ += wlen_;
        wlen_ = 0;
        return;
    }
    const std::size_t n = wlen_;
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
    start_writeback();
    if (status() == stream_ok && done == n) pipe_running(n, true);
}

void filestream::start_writeback()
{
    // Start the disk on what is written so far, without waiting for it: a
    // large file then reaches the disk while the rest is still being encoded,
    // and sync has little left to wait for. With the pipe running, here and
    // not on its thread: handing pages to the disk takes time of its own,
    // and this thread, which encodes faster than the pipe writes, has it.
    if (filepos_ < writeback_ + writeback_step) return;
    ::sync_file_range(fd_, static_cast<off_t>(writeback_),
                      static_cast<off_t>(filepos_ - writeback_), SYNC_FILE_RANGE_WRITE);
    writeback_ = filepos_;
}

void filestream::flush()
{
    if (fd_ >= 0 && wlen_ > 0) writebuffer();
    finish_pipe_write();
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
    stop_pipe();
    if (::close(fd_) != 0) {
        if (isdevicefull(errno))
            fail(stream_short_write, 0);
        else
            fail(stream_sys_error, errno);
    }
    fd_ = -1;
    forget_read_ahead();
}
