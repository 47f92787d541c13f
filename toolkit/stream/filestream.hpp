#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "stream/objstream.hpp"

enum class streammode {
    read,      // an existing file, read only
    create,    // a new or truncated file, read and write
    readwrite, // an existing file, read and write
};

// The object stream over a binary file, buffered so that even a network of
// hundreds of megabytes never sits in memory whole. Reads and writes may be
// mixed in the read-write modes; both continue at the same position.
//
// A long run of reads or of writes on a regular file (from pipe_start bytes
// on) goes through a second thread and two buffers of pipe_buffer_size:
// while the stream's caller decodes one buffer or fills it, the system
// reads the next one or writes the last. What the caller sees is the same,
// except that a failed write is reported at the next buffer, flush, sync or
// close.
class filestream : public objstream {
public:
    static constexpr std::size_t buffer_size = 64 * 1024;
    static constexpr std::size_t pipe_buffer_size = 1024 * 1024;
    static constexpr std::uint64_t pipe_start = 1024 * 1024;

    // Status -2 with errno as info when the file cannot be opened or created.
    filestream(const std::filesystem::path& path, streammode mode);
    // Takes over a descriptor that is already open and positioned at the start
    // of its file (a temporary file made with mkstemp, say), and closes it in
    // the end. A negative fd fails as -2 with EBADF.
    explicit filestream(int fd);
    // Writes what is still buffered and closes; a failure there goes unseen,
    // so callers that must know call close() first.
    ~filestream() override;

    bool is_open() const { return fd_ >= 0; }

    // Hands buffered bytes to the system. Bytes accepted before a failure are
    // still written; a failure here sets the status (-4 for a full device,
    // -1 with EFBIG for the file-size limit of this process).
    void flush();
    // flush(), then waits until the system has the bytes on the device.
    void sync();
    // flush() and close the file; later transfers fail with -1.
    void close();

    std::uint64_t remaining() const override;

protected:
    std::size_t device_read(std::uint8_t* dst, std::size_t n) override;
    void device_write(const std::uint8_t* src, std::size_t n) override;

private:
    class pipe; // the second thread (filestream.cpp)

    void adopt(int fd);
    void writebuffer();
    // Starts the disk on each stretch of writeback_step bytes written.
    void start_writeback();
    // Reads the next buffer; false at the end of the file or on a failure.
    bool fillbuffer();
    // Counts n bytes moved in the direction of this transfer (a change of
    // direction starts the count again) and starts the pipe when the run is
    // long enough; false when it is not running.
    bool pipe_running(std::size_t n, bool writing);
    // Waits for the pipe's transfer in flight, gives back what it read ahead,
    // and ends it: the stream is synchronous again.
    void stop_pipe();
    // Waits for the pipe's write in flight, if any, and takes its failure.
    void finish_pipe_write();
    std::uint64_t position() const { return filepos_ - read_ahead() + wlen_; }

    int fd_ = -1;
    bool sizeknown_ = false;    // a regular file, whose size bounds remaining()
    std::uint64_t size_ = 0;    // bytes in the file, as far as this stream knows
    std::uint64_t filepos_ = 0; // the system's position in the file
    // Bytes before this offset have been handed to the disk (sync_file_range).
    std::uint64_t writeback_ = 0;
    static constexpr std::uint64_t writeback_step = 8 * 1024 * 1024;
    // The buffer holds either bytes read ahead (the stream's read-ahead
    // stretch lies in it) or bytes waiting to be written, [0, wlen_); never both.
    std::vector<std::uint8_t> buffer_;
    std::size_t wlen_ = 0;
    // With the pipe running: the buffer it reads into or writes from.
    std::vector<std::uint8_t> spare_;
    std::unique_ptr<pipe> pipe_;
    std::uint64_t run_ = 0;    // bytes moved in the current direction
    bool run_writing_ = false; // that direction
};
