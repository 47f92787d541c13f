#include "stream/memstream.hpp"

#include <algorithm>
#include <cstring>

std::size_t memstream::device_read(std::uint8_t* dst, std::size_t n)
{
    const std::size_t k = std::min(n, bytes_.size() - rpos_);
    if (k > 0) std::memcpy(dst, bytes_.data() + rpos_, k);
    rpos_ += k;
    return k;
}

void memstream::device_write(const std::uint8_t* src, std::size_t n)
{
    const std::size_t room = capacity_ > bytes_.size() ? capacity_ - bytes_.size() : 0;
    const std::size_t k = std::min(n, room);
    bytes_.insert(bytes_.end(), src, src + k);
    if (k < n) fail(stream_shortwrite, 0);
}
