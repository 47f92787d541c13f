/*
 * Reads and writes the count, limit and delta of a stored collection, rejecting impossible counts.
 * It also bounds how much room to reserve for the items that follow.
 */
#include "stream/collectionblock.hpp"

#include <algorithm>
#include <string>

#include "stream/objstream.hpp"

collectionblock read_collection_block(objstream& s, std::string_view what)
{
    collectionblock block;
    block.count = s.get_i16();
    // A negative stored limit stays negative, so every count fails the check; the message shows
    // that limit as 0.
    block.limit = std::min(s.get_i16(), max_collection_size);
    block.delta = s.get_i16();
    if (block.count < 0 || block.count > block.limit) {
        s.mark_damaged(std::string(what) + " holds " + std::to_string(block.count) +
                       " items but has room for " + std::to_string(std::max<int>(block.limit, 0)));
        block.count = 0;
    }
    return block;
}

void write_collection_block(objstream& s, const collectionblock& block)
{
    s.put_i16(block.count);
    s.put_i16(block.limit);
    s.put_i16(block.delta);
}

std::size_t reserve_count(const objstream& s, std::int16_t count, std::size_t itembytes)
{
    if (count <= 0) return 0;
    // With 100 bytes left and items of at least 2 bytes, a count of 16000 reserves only 50.
    const std::uint64_t fits = s.remaining() / itembytes;
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(count), fits));
}
