/*
 * Reads from a memstream come straight out of its vector, which is windowed as the stream's
 * read-ahead. Writes first end that window, keep the read position in rpos_, and append within
 * capacity_, so reads and writes may alternate.
 */
#include "stream/memstream.hpp"

#include <algorithm>
#include <cstring>

void memstream::readall()
{
    windowed_ = true;
    if (rpos_ < bytes_.size())
        set_read_ahead(bytes_.data() + rpos_, bytes_.data() + bytes_.size());
    else
        forget_read_ahead();
}

std::size_t memstream::device_read(std::uint8_t* dst, std::size_t n)
{
    if (!windowed_) readall();
    // Whatever is left is too short for n: deliver it and report the end.
    const std::size_t k = std::min(n, read_ahead());
    if (k > 0) std::memcpy(dst, readnext_, k);
    readnext_ += k;
    return k;
}

void memstream::device_write(const std::uint8_t* src, std::size_t n)
{
    if (windowed_) {
        // The unread window always ends at bytes_.size(), so the read position is the size less
        // what is left: 10 bytes with 4 unread gives rpos_ 6.
        rpos_ = bytes_.size() - read_ahead();
        forget_read_ahead();
        windowed_ = false;
    }
    // Zero room once bytes_ has reached capacity_; the default SIZE_MAX never limits.
    const std::size_t room = capacity_ > bytes_.size() ? capacity_ - bytes_.size() : 0;
    const std::size_t k = std::min(n, room);
    bytes_.insert(bytes_.end(), src, src + k);
    if (k < n) fail(stream_short_write, 0);
}
