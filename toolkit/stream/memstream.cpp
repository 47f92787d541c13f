#include "stream/memstream.hpp"

#include <algorithm>
#include <cstring>

void memstream::readall()
{
    windowed_ = true;
    if (rpos_ < bytes_.size())
        setreadahead(bytes_.data() + rpos_, bytes_.data() + bytes_.size());
    else
        forgetreadahead();
}

std::size_t memstream::device_read(std::uint8_t* dst, std::size_t n)
{
    if (!windowed_) readall();
    // Whatever is left is too short for n: deliver it and report the end.
    const std::size_t k = std::min(n, readahead());
    if (k > 0) std::memcpy(dst, readnext_, k);
    readnext_ += k;
    return k;
}

void memstream::device_write(const std::uint8_t* src, std::size_t n)
{
    if (windowed_) {
        rpos_ = bytes_.size() - readahead();
        forgetreadahead();
        windowed_ = false;
    }
    const std::size_t room = capacity_ > bytes_.size() ? capacity_ - bytes_.size() : 0;
    const std::size_t k = std::min(n, room);
    bytes_.insert(bytes_.end(), src, src + k);
    if (k < n) fail(stream_shortwrite, 0);
}
