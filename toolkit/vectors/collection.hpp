#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "stream/collectionblock.hpp"
#include "stream/object.hpp"
#include "stream/objstream.hpp"
#include "vectors/unsetallocator.hpp"

// An ordered, growable list with the toolkit's capacity bookkeeping: `count`
// items held, `limit` slots allocated, `delta` the growth step. The network file
// stores `limit` and `delta`, so they are kept exactly as the toolkit's rules
// say, whatever the items' storage does underneath.
//
// Positions count from 0 here; the toolkit's own operations number from 1.
// Item is the stored form: std::unique_ptr<T> where the collection owns its
// items, T* where it only refers to them, a value type where items are plain.
template <class Item> class basic_collection : public object {
public:
    basic_collection(std::int16_t limit, std::int16_t delta) : delta_(delta) { setlimit(limit); }

    std::int16_t count() const { return static_cast<std::int16_t>(items_.size()); }
    std::int16_t limit() const { return limit_; }
    std::int16_t delta() const { return delta_; }

    // Sets the capacity, never below `count` nor above the cap; a zero or
    // negative request gives 0 when the collection is empty.
    void setlimit(int requested)
    {
        int newlimit = requested < count() ? count() : requested;
        if (newlimit > max_collection_size) newlimit = max_collection_size;
        if (newlimit < 0) newlimit = 0;
        limit_ = static_cast<std::int16_t>(newlimit);
    }

    // Inserts before position pos (0 .. count). A full collection grows by
    // `delta`; when it cannot grow (cap reached, or `delta` 0) nothing changes
    // and the result is false.
    bool insert(std::int16_t pos, Item item)
    {
        if (pos < 0 || pos > count()) return false;
        if (count() == limit_) {
            if (delta_ <= 0 || limit_ >= max_collection_size) return false;
            setlimit(limit_ + delta_);
        }
        items_.insert(items_.begin() + pos, std::move(item));
        return true;
    }

    bool append(Item item) { return insert(count(), std::move(item)); }

    // Unchecked: callers hold 0 <= pos < count.
    Item& at(std::int16_t pos) { return items_[static_cast<std::size_t>(pos)]; }
    const Item& at(std::int16_t pos) const { return items_[static_cast<std::size_t>(pos)]; }

    // Position of the first item that refers to p, or -1.
    template <class T> std::int16_t indexof(const T* p) const requires(!std::is_arithmetic_v<Item>)
    {
        for (std::size_t k = 0; k < items_.size(); ++k)
            if (address(items_[k]) == p) return static_cast<std::int16_t>(k);
        return -1;
    }

    // Takes the item out without disposing it (an owned item goes to the
    // caller); later items move down by one. Unchecked position.
    Item remove_at(std::int16_t pos)
    {
        Item item = std::move(items_[static_cast<std::size_t>(pos)]);
        items_.erase(items_.begin() + pos);
        return item;
    }

    // Removes and destroys the item at pos (for non-owning items: removes it).
    void free_at(std::int16_t pos) { items_.erase(items_.begin() + pos); }

    // Empties the collection; owned items are destroyed, referenced ones are not.
    // `limit` and `delta` stay.
    void clear() { items_.clear(); }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    // Storage hint for derived classes that fill many items at once.
    void reserve(std::int16_t n) { items_.reserve(static_cast<std::size_t>(n > 0 ? n : 0)); }

    // Makes the count n in one step, for derived classes of plain items that
    // fill many at once (callers keep n within 0 .. limit); items beyond n go.
    // resize_items gives new items the value x; resize_unset leaves them unset,
    // for a caller that writes every one of them before anything reads it.
    void resize_items(std::int16_t n, Item x) requires std::is_arithmetic_v<Item>
    {
        items_.resize(static_cast<std::size_t>(n > 0 ? n : 0), x);
    }
    void resize_unset(std::int16_t n) requires std::is_arithmetic_v<Item>
    {
        items_.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    }

    // Contiguous storage, for hot loops of derived classes.
    Item* item_data() { return items_.data(); }
    const Item* item_data() const { return items_.data(); }

private:
    template <class T> static const void* address(const std::unique_ptr<T>& p) { return p.get(); }
    template <class T> static const void* address(T* p) { return p; }

    // Plain items grow unset through resize_unset only; everything else
    // constructs them as std::allocator would.
    using allocator =
        std::conditional_t<std::is_arithmetic_v<Item>, unset_allocator<Item>, std::allocator<Item>>;
    std::vector<Item, allocator> items_;
    std::int16_t limit_ = 0;
    std::int16_t delta_ = 0;
};

// The plain collection of objects that the stream can read (type 50). It owns
// its items.
class collection : public basic_collection<std::unique_ptr<object>> {
public:
    using basic_collection::basic_collection;

    // Payload: a collection block of object records (a missing object is kept
    // as a null item). The toolkit never writes a plain collection.
    static std::unique_ptr<collection> load(objstream& s)
    {
        const collectionblock block = read_collection_block(s, "collection");
        auto c = std::make_unique<collection>(block.limit, block.delta);
        c->reserve(static_cast<std::int16_t>(reserve_count(s, block.count, min_item_record_bytes)));
        for (std::int16_t k = 0; k < block.count; ++k)
            c->append(s.readobject());
        return c;
    }
};
