#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "stream/object.hpp"

// Stream status: 0 while all is well, else the first failure. The info that
// goes with it: errno for -1 and -2, the type number for -5, the class (as
// info_class) for -6, else 0.
inline constexpr int stream_ok = 0;
inline constexpr int stream_sys_error = -1;      // the system refused a read, write or seek
inline constexpr int stream_open_error = -2;     // the file could not be opened or created
inline constexpr int stream_end_of_file = -3;    // a read met the end before all requested bytes
inline constexpr int stream_short_write = -4;    // a write could not put all bytes on the device
inline constexpr int stream_unknown_number = -5; // readobject met an unregistered type number
inline constexpr int stream_unknown_class = -6;  // writeobject met an unregistered class

// Little-endian encoding of one field into memory, for writers that assemble
// many fields before handing them to write().
inline void encode_i16(std::uint8_t* p, std::int16_t x)
{
    const auto u = static_cast<std::uint16_t>(x);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

inline void encode_f64(std::uint8_t* p, double x)
{
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    for (int k = 0; k < 8; ++k, bits >>= 8)
        p[k] = static_cast<std::uint8_t>(bits);
}

// Objects nested deeper than this are refused when reading (a network file
// nests four deep: network, matrix, row, element), so a hostile file cannot
// drive the recursive reader through the stack.
inline std::int16_t decode_i16(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

inline double decode_f64(const std::uint8_t* p)
{
    std::uint64_t bits = 0;
    for (int k = 7; k >= 0; --k)
        bits = bits << 8 | p[k];
    return std::bit_cast<double>(bits);
}

inline constexpr int max_object_depth = 32;

// The object stream: little-endian fields of explicit width, object records
// (an int16 type number, then the payload of that class) and the type registry.
//
// Failures stick: once the status is not 0, every read delivers zeros (the
// failing read too) and every write is dropped. Only a later -6 replaces an
// earlier status.
//
// Apart from the status, loaders can mark the stream damaged when the bytes,
// though read without failure, cannot be a valid object (a count above its
// collection's limit, a matrix row of the wrong length, ...). The mark does
// not change the status or the reading; the first reason is kept for the
// caller that decides whether to trust what was read.
//
// Derived classes supply the device (a file, a block of memory).
class objstream {
public:
    objstream() = default;
    objstream(const objstream&) = delete;
    objstream& operator=(const objstream&) = delete;
    virtual ~objstream() = default;

    int status() const { return status_; }
    // The detail of the status: errno for -1 and -2, the type number for -5, else 0.
    int info() const { return info_; }
    // The class that caused -6, else null.
    const std::type_info* info_class() const { return infoclass_; }

    bool damaged() const { return !damage_.empty(); }
    // Neither failed nor marked damaged: what was read so far can be trusted.
    bool sound() const { return status_ == stream_ok && damage_.empty(); }
    const std::string& damage_reason() const { return damage_; }
    // Keeps the first reason; later ones, and any after a failure, are ignored.
    // A stream that is damaged therefore met the damage before any failure.
    void mark_damaged(std::string_view reason);
    // A loader that could not get memory for what the stream holds: the
    // stream is marked damaged with `reason`, and the reader can tell the
    // user that memory, not the file, was short.
    void mark_out_of_memory(std::string_view reason)
    {
        if (status_ == stream_ok) outofmemory_ = true;
        mark_damaged(reason);
    }
    bool out_of_memory() const { return outofmemory_; }

    // Raw transfer of n bytes.
    void read(void* dst, std::size_t n)
    {
        // Most fields come straight from the bytes the device has read ahead:
        // a large network is millions of them.
        if (status_ == stream_ok && n <= read_ahead()) {
            std::memcpy(dst, readnext_, n);
            readnext_ += n;
            return;
        }
        read_from_device(dst, n);
    }
    void write(const void* src, std::size_t n);

    std::uint8_t get_u8()
    {
        std::uint8_t b = 0;
        read(&b, 1);
        return b;
    }
    std::int16_t get_i16()
    {
        std::uint8_t b[2];
        read(b, 2);
        return decode_i16(b);
    }
    double get_f64()
    {
        std::uint8_t b[8];
        read(b, 8);
        return decode_f64(b);
    }

    // For decoding runs of fixed-size records in place: the bytes read ahead
    // and not yet delivered (none once the stream has failed), and how many of
    // them were used.
    std::span<const std::uint8_t> read_ahead_bytes() const
    {
        if (status_ != stream_ok) return {};
        return {readnext_, read_ahead()};
    }
    void consume(std::size_t n) { readnext_ += n; }
    void put_u8(std::uint8_t x);
    void put_i16(std::int16_t x);
    void put_f64(double x);

    // Writes an object record: int16 0 for none; otherwise the number of the
    // object's exact class and its payload. A class without a number (or one
    // that is only read) raises -6 and writes nothing.
    void writeobject(const object* obj);

    // Reads an object record: none for number 0; -5 and none for an
    // unregistered number; otherwise the new object.
    std::unique_ptr<object> readobject();

    // The rest of an object record whose number was already read.
    std::unique_ptr<object> read_payload(std::int16_t number);

    // Bytes that reading can still deliver, at most; loaders never reserve
    // room for more items than these bytes could hold.
    virtual std::uint64_t remaining() const { return UINT64_MAX; }

protected:
    // Records a failure: the first status sticks, except that -6 replaces it.
    void fail(int status, int info, const std::type_info* cls = nullptr);

    // Delivers up to n bytes and returns how many; fewer means the end was met
    // or the device failed, which it then reports itself through fail(). It
    // takes the bytes read ahead first, and may leave a new stretch read ahead.
    virtual std::size_t device_read(std::uint8_t* dst, std::size_t n) = 0;
    // Takes all n bytes or reports through fail().
    virtual void device_write(const std::uint8_t* src, std::size_t n) = 0;

    // The bytes the device has read ahead and not yet delivered,
    // [readnext_, readend_): read() takes fields from them without asking the
    // device. The device sets them, and takes back what is left (and then
    // forgets them) before it writes or moves.
    std::size_t read_ahead() const { return static_cast<std::size_t>(readend_ - readnext_); }
    void set_read_ahead(const std::uint8_t* begin, const std::uint8_t* end)
    {
        readnext_ = begin;
        readend_ = end;
    }
    void forget_read_ahead() { set_read_ahead(&nothing, &nothing); }
    const std::uint8_t* readnext_ = &nothing;
    const std::uint8_t* readend_ = &nothing;

private:
    // Where an empty read-ahead points: never null, so that copying none of
    // it is well defined.
    static constexpr std::uint8_t nothing = 0;

    void read_from_device(void* dst, std::size_t n);

    int status_ = stream_ok;
    int info_ = 0;
    const std::type_info* infoclass_ = nullptr;
    std::string damage_;
    bool outofmemory_ = false;
    int depth_ = 0; // object records being read, outermost included
};
