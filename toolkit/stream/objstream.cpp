/*
 * Keeps the stream's sticky status and damage mark, handles raw reads that the read-ahead cannot
 * serve, and handles object records. writeobject looks up the object's exact class and writes its
 * number and then its payload. readobject reads the number and hands the rest to read_payload,
 * which calls the registered loader under a nesting-depth count.
 */
#include "stream/objstream.hpp"

#include <cstring>
#include <typeindex>

#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"

void objstream::mark_damaged(std::string_view reason)
{
    // After a failure every value reads as 0: what a loader makes of those
    // zeros says nothing about the file.
    if (status_ != stream_ok) return;
    if (damage_.empty()) damage_ = reason.empty() ? "damaged" : reason;
}

void objstream::fail(int status, int info, const std::type_info* cls)
{
    if (status_ != stream_ok && status != stream_unknown_class) return;
    status_ = status;
    info_ = info;
    infoclass_ = cls;
}

void objstream::read_from_device(void* dst, std::size_t n)
{
    auto* bytes = static_cast<std::uint8_t*>(dst);
    if (status_ != stream_ok) {
        std::memset(bytes, 0, n);
        return;
    }
    // A short delivery zeroes the whole destination, not only the missing tail, so a field that
    // straddles the end decodes as 0.
    if (device_read(bytes, n) < n) {
        std::memset(bytes, 0, n);
        fail(stream_end_of_file, 0);
    }
}

void objstream::write(const void* src, std::size_t n)
{
    if (status_ != stream_ok) return;
    device_write(static_cast<const std::uint8_t*>(src), n);
}

void objstream::put_u8(std::uint8_t x) { write(&x, 1); }

void objstream::put_i16(std::int16_t x)
{
    std::uint8_t b[2];
    encode_i16(b, x);
    write(b, 2);
}

void objstream::put_f64(double x)
{
    std::uint8_t b[8];
    encode_f64(b, x);
    write(b, 8);
}

void objstream::writeobject(const object* obj)
{
    if (obj == nullptr) {
        put_i16(no_object_number);
        return;
    }
    // typeid of the dereferenced object yields its dynamic class, so a subclass that is not
    // registered itself fails even when its base is registered.
    const streamtype* type = find_type(std::type_index(typeid(*obj)));
    if (type == nullptr || type->store == nullptr) {
        fail(stream_unknown_class, 0, &typeid(*obj));
        return;
    }
    put_i16(type->number);
    type->store(*obj, *this);
}

std::unique_ptr<object> objstream::readobject() { return read_payload(get_i16()); }

std::unique_ptr<object> objstream::read_payload(std::int16_t number)
{
    if (number == no_object_number) return nullptr;
    const streamtype* type = find_type(number);
    if (type == nullptr) {
        fail(stream_unknown_number, number);
        return nullptr;
    }
    // Checked before the guard raises depth_: the outermost record sees 0, so with a limit of 32
    // the 33rd nested record is refused. It is only marked damaged; the status stays 0.
    if (depth_ >= max_object_depth) {
        mark_damaged("objects nested too deeply");
        return nullptr;
    }
    // Running out of memory unwinds through here: the depth must still drop.
    struct depthguard {
        int& depth;
        explicit depthguard(int& d) : depth(++d) {}
        ~depthguard() { --depth; }
    } guard(depth_);
    return type->load(*this);
}
