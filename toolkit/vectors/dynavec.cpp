#include "vectors/dynavec.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "stream/collectionblock.hpp"
#include "stream/typenumbers.hpp"
#include "vectors/realitem.hpp"
#include "vectors/vecerror.hpp"

namespace {
// Type number and value.
constexpr std::size_t element_record_bytes = 10;
} // namespace

dynavec::dynavec(std::int16_t n, std::int16_t delta) : basic_collection(n, delta)
{
    resize_items(limit(), 0.0);
}

void dynavec::put(std::int16_t i, double x)
{
    if (i < 1 || i > count()) {
        vecerror = vecerror_put_index;
        return;
    }
    at(static_cast<std::int16_t>(i - 1)) = x;
}

double dynavec::get(std::int16_t i) const
{
    if (i < 1 || i > count()) {
        vecerror = vecerror_get_index;
        return 0.0;
    }
    return at(static_cast<std::int16_t>(i - 1));
}

std::unique_ptr<dynavec> dynavec::load(objstream& s)
{
    const collectionblock block = read_collection_block(s, "vector");
    // The elements that the rest of the file can hold are made at once and
    // filled in place (a large matrix is millions of them), each exactly once
    // below, so they need no zeros first; any further ones, which can only
    // read as missing, are appended.
    const auto ready =
        static_cast<std::int16_t>(reserve_count(s, block.count, element_record_bytes));
    auto v = std::make_unique<dynavec>(0, block.delta);
    v->setlimit(block.limit);
    v->resize_unset(ready);
    double* const filled = v->data();
    std::int16_t k = 0;
    while (k < block.count) {
        // A run of element records decoded straight from the bytes read ahead.
        const std::span<const std::uint8_t> ahead = s.read_ahead_bytes();
        const std::size_t room = k < ready ? static_cast<std::size_t>(ready - k) : 0;
        const std::size_t run = std::min(ahead.size() / element_record_bytes, room);
        const std::uint8_t* p = ahead.data();
        std::size_t j = 0;
        for (; j < run && decode_i16(p) == realitem_number; ++j, p += element_record_bytes)
            filled[k + j] = decode_f64(p + 2);
        s.consume(j * element_record_bytes);
        k = static_cast<std::int16_t>(k + j);
        if (k == block.count) break;

        // One record field by field: at the end of what was read ahead, after
        // a failure, or a record of another type.
        const std::int16_t number = s.get_i16();
        double x = 0.0;
        if (number == realitem_number) {
            x = s.get_f64();
        } else {
            const std::unique_ptr<object> item = s.read_payload(number);
            const auto* element = dynamic_cast<const realitem*>(item.get());
            if (element != nullptr)
                x = element->value;
            else if (item != nullptr)
                s.mark_damaged("vector element " + std::to_string(k + 1) + " is not a real");
            else if (s.status() == stream_ok)
                s.mark_damaged("vector element " + std::to_string(k + 1) + " is missing");
        }
        if (k < ready)
            filled[k] = x;
        else
            v->append(x);
        ++k;
    }
    return v;
}

void dynavec::store(objstream& s) const
{
    write_collection_block(s, {count(), limit(), delta()});
    // Element records are encoded in batches: a large matrix is millions of them.
    constexpr std::size_t batch = 512;
    std::uint8_t bytes[batch * element_record_bytes];
    std::size_t used = 0;
    for (double x : *this) {
        encode_i16(bytes + used, realitem_number);
        encode_f64(bytes + used + 2, x);
        used += element_record_bytes;
        if (used == sizeof bytes) {
            s.write(bytes, used);
            used = 0;
        }
    }
    if (used > 0) s.write(bytes, used);
}
