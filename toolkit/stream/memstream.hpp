#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "stream/objstream.hpp"

// The object stream over a block of memory: reads start at the first byte,
// writes go to the end.
class memstream : public objstream {
public:
    memstream() = default;
    explicit memstream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) { readall(); }

    // Bytes beyond this size are not taken: the write fails as on a full device (-4).
    void set_capacity(std::size_t bytes) { capacity_ = bytes; }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    std::uint64_t remaining() const override
    {
        return windowed_ ? read_ahead() : bytes_.size() - rpos_;
    }

protected:
    std::size_t device_read(std::uint8_t* dst, std::size_t n) override;
    void device_write(const std::uint8_t* src, std::size_t n) override;

private:
    // Lets read() take every byte from rpos_ on straight from bytes_.
    void readall();

    std::vector<std::uint8_t> bytes_;
    // Where reading goes on while the bytes are not windowed; a write (which
    // may move bytes_) ends the window and keeps its position here.
    std::size_t rpos_ = 0;
    bool windowed_ = false;
    std::size_t capacity_ = SIZE_MAX;
};
