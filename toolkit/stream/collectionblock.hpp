#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class objstream;

// No collection ever holds more items than this, in memory or in a file.
inline constexpr std::int16_t max_collection_size = 16380;

// The least a stored item can take: its type number (or the 0 of no object).
inline constexpr std::size_t min_item_record_bytes = 2;

// The head of a stored collection: `count` items follow; `limit` and `delta`
// are the collection's capacity and growth step.
struct collectionblock {
    std::int16_t count = 0;
    std::int16_t limit = 0;
    std::int16_t delta = 0;
};

// Reads count, limit and delta. The limit is cut to the collection cap; a
// count below 0 or above that limit marks the stream damaged (naming `what`)
// and reads as 0, so no items are read.
collectionblock read_collection_block(objstream& s, std::string_view what);

void write_collection_block(objstream& s, const collectionblock& block);

// How many items to reserve room for: the count, but no more than the bytes
// left in the stream could hold when each item takes at least `itembytes`.
std::size_t reserve_count(const objstream& s, std::int16_t count, std::size_t itembytes);
