#include "networkfiles/networkfile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "stream/filestream.hpp"
#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"

namespace {

networkfile_read refused(std::string reason)
{
    return {nullptr, std::move(reason), std::nullopt, nullptr};
}

// Why a read stopped, from the stream's status.
std::string read_failure(const objstream& s)
{
    const int err = s.info();
    switch (s.status()) {
    case stream_open_error:
        if (err == ENOENT || err == ENOTDIR) return "the file does not exist";
        if (err == EACCES || err == EPERM) return "the file may not be read";
        return "the file cannot be opened (" + describe_error(err) + ")";
    case stream_sys_error:
        if (err == EISDIR) return "the file is a folder";
        return "the file cannot be read (" + describe_error(err) + ")";
    case stream_end_of_file: return "the file ends early";
    case stream_unknown_number:
        return "the file holds a damaged network: unknown object type " + std::to_string(err);
    default: return "the file cannot be read";
    }
}

// Reads the record when it is a network's (with the encoding before it, in an
// encoded network's record); otherwise `why` says what the stream holds
// instead.
std::unique_ptr<object> read_record(objstream& s, std::string& why,
                                    std::optional<tableencoding>& encoding, network_kinds kinds)
{
    std::int16_t number = s.get_i16();
    if (s.status() == stream_ok && number == encodednet_number) {
        // The encoding, then the network's own record.
        encoding = load_encoding(s);
        if (!s.sound()) return nullptr;
        number = s.get_i16();
    }
    if (s.status() != stream_ok)
        why = read_failure(s);
    else if (number == no_object_number)
        why = "the file holds no network";
    else if (number == layerednet_number) {
        if (kinds == network_kinds::with_layered) return s.read_payload(number);
        why = "the file holds a layered network, which cannot be used here";
    } else if (number != backpropnet_number)
        why = "not a network file";
    else
        return s.read_payload(number);
    return nullptr;
}

// Why the encoding cannot be the network's: it must give exactly the
// network's inputs and outputs.
std::string size_mismatch(const tableencoding& e, const feedforward& net)
{
    if (e.inputs() == net.input_count() && e.outputs() == net.output_count()) return {};
    return "the table's encoding gives " + std::to_string(e.inputs()) + " inputs and " +
           std::to_string(e.outputs()) + " outputs, the network has " +
           std::to_string(net.input_count()) + " and " + std::to_string(net.output_count());
}

networkfile_result write_record(const std::string& path, const object& net,
                                const feedforward& view, const tableencoding* encoding)
{
    if (encoding != nullptr) {
        std::string why = unstorable(*encoding);
        if (why.empty()) why = size_mismatch(*encoding, view);
        if (!why.empty()) return {false, "the network cannot be written: " + why};
    }
    return replace_file(path, [&net, encoding](filestream& out) {
        if (encoding != nullptr) {
            out.put_i16(encodednet_number);
            store_encoding(out, *encoding);
        }
        out.writeobject(&net);
    });
}

} // namespace

networkfile_read read_network(objstream& s, network_kinds kinds)
{
    if (s.status() != stream_ok) return refused(read_failure(s));
    if (s.remaining() == 0) return refused("the file is empty");
    if (find_type(backpropnet_number) == nullptr)
        return refused("network files cannot be read before the toolkit is started");

    std::string why;
    std::optional<tableencoding> encoding;
    std::unique_ptr<object> record;
    bool outofmemory = false;
    try {
        record = read_record(s, why, encoding, kinds);
    } catch (const std::bad_alloc&) {
        // What was read so far has been freed on the way out.
        outofmemory = true;
    }
    // A loader that caught the shortage itself marked the stream instead.
    outofmemory = outofmemory || s.out_of_memory();

    if (outofmemory) return refused("not enough memory to read the network");
    if (!why.empty()) return refused(why);
    // Damage is marked only while the stream is sound, so it came first.
    if (s.damaged()) return refused("the file holds a damaged network: " + s.damage_reason());
    if (s.status() != stream_ok) return refused(read_failure(s));

    // read_record let through only the kinds asked for.
    auto* net = dynamic_cast<backpropnet*>(record.get());
    auto* layered = dynamic_cast<layerednet*>(record.get());
    if (net != nullptr) {
        if (!net->has_standard_shape()) return refused("the file holds an inconsistent network");
    } else if (layered == nullptr || !layered->usable()) {
        return refused("not a network file");
    }
    if (encoding) {
        const feedforward& view = net != nullptr ? static_cast<const feedforward&>(*net) : *layered;
        if (const std::string why = size_mismatch(*encoding, view); !why.empty())
            return refused("the file holds a damaged network: " + why);
    }

    // The record must end the file. A stream that knows its size says so at
    // once; any other one is asked for one more byte.
    if (s.remaining() != 0) {
        std::uint8_t extra = 0;
        s.read(&extra, 1);
        if (s.status() == stream_ok)
            return refused("the file holds a damaged network: bytes follow the network");
        if (s.status() != stream_end_of_file) return refused(read_failure(s));
    }
    record.release();
    if (layered != nullptr)
        return {nullptr, {}, std::move(encoding), std::unique_ptr<layerednet>(layered)};
    return {std::unique_ptr<backpropnet>(net), {}, std::move(encoding), nullptr};
}

networkfile_read read_network_file(const std::string& path, network_kinds kinds)
{
    if (path.empty()) return refused("no file name given");
    // Without blocking, so that a FIFO without a writer cannot hold the open
    // for ever; then nothing but a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return refused("the file does not exist");
        if (err == EACCES || err == EPERM) return refused("the file may not be read");
        return refused("the file cannot be opened (" + describe_error(err) + ")");
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return refused(folder ? "the file is a folder" : "the file is not a regular file");
    }
    try {
        filestream s(fd);
        return read_network(s, kinds);
    } catch (const std::bad_alloc&) {
        // The stream's own buffer.
        return refused("not enough memory to read the network");
    }
}

networkfile_result write_network_file(const std::string& path, const backpropnet& net,
                                      const tableencoding* encoding)
{
    return write_record(path, net, net, encoding);
}

networkfile_result write_network_file(const std::string& path, const layerednet& net,
                                      const tableencoding* encoding)
{
    return write_record(path, net, net, encoding);
}

networkfile_result write_network_file(const std::string& path, const feedforward& net,
                                      const tableencoding* encoding)
{
    if (const auto* three = dynamic_cast<const backpropnet*>(&net))
        return write_network_file(path, *three, encoding);
    if (const auto* layered = dynamic_cast<const layerednet*>(&net))
        return write_network_file(path, *layered, encoding);
    return {false, "the network cannot be written: it is of no known kind"};
}

std::unique_ptr<feedforward> networkfile_read::take()
{
    if (network) return std::move(network);
    return std::move(layered);
}
