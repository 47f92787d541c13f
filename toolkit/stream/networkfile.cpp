#include "stream/networkfile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "core/neterror.hpp"
#include "stream/filestream.hpp"
#include "stream/registry.hpp"
#include "stream/typenumbers.hpp"

namespace {

// The system's description of an error, in English whatever the locale.
std::string describe(int err)
{
    const char* text = ::strerrordesc_np(err);
    return text ? std::string(text) : "error " + std::to_string(err);
}

// Links followed in a row before a chain counts as a loop (the system's own limit).
constexpr int maxlinkdepth = 40;

networkfile_read refused(std::string reason) { return {nullptr, std::move(reason)}; }

// Why a read stopped, from the stream's status.
std::string readfailure(const objstream& s)
{
    const int err = s.info();
    switch (s.status()) {
    case stream_openerror:
        if (err == ENOENT || err == ENOTDIR) return "the file does not exist";
        if (err == EACCES || err == EPERM) return "the file may not be read";
        return "the file cannot be opened (" + describe(err) + ")";
    case stream_syserror:
        if (err == EISDIR) return "the file is a folder";
        return "the file cannot be read (" + describe(err) + ")";
    case stream_endoffile: return "the file ends early";
    case stream_unknownnumber:
        return "the file holds a damaged network: unknown object type " + std::to_string(err);
    default: return "the file cannot be read";
    }
}

// Why a write did not reach the device, from the stream's status.
std::string writefailure(const objstream& s)
{
    switch (s.status()) {
    case stream_shortwrite: return "the device is full";
    case stream_unknownclass:
        return "the network cannot be written: its class has no stream type number";
    case stream_syserror: return "the file cannot be written (" + describe(s.info()) + ")";
    default: return "the file cannot be written";
    }
}

std::string createfailure(int err)
{
    if (err == ENOENT || err == ENOTDIR) return "the folder does not exist";
    if (err == EACCES || err == EPERM) return "the folder may not be written";
    if (err == EROFS) return "the folder is read-only";
    if (err == ENOSPC || err == EDQUOT) return "the device is full";
    return "the file cannot be created (" + describe(err) + ")";
}

// Permission bits of a newly created file: 0666 less the umask. The umask can
// only be read by setting it; the toolkit is single-threaded.
mode_t newfilemode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Reads the record when it is a network's; otherwise `why` says what the
// stream holds instead.
std::unique_ptr<object> readrecord(objstream& s, std::string& why)
{
    const std::int16_t number = s.get_i16();
    if (s.status() != stream_ok)
        why = readfailure(s);
    else if (number == noobjectnumber)
        why = "the file holds no network";
    else if (number != backpropnetnumber)
        why = "not a network file";
    else
        return s.read_payload(number);
    return nullptr;
}

} // namespace

networkfile_read read_network(objstream& s)
{
    if (s.status() != stream_ok) return refused(readfailure(s));
    if (s.remaining() == 0) return refused("the file is empty");
    if (find_type(backpropnetnumber) == nullptr)
        return refused("network files cannot be read before the toolkit is started");

    // A failed fieldlist allocation records 12; any other code stays as it was.
    const std::int16_t olderror = neterror;
    neterror = 0;
    std::string why;
    std::unique_ptr<object> record;
    bool outofmemory = false;
    try {
        record = readrecord(s, why);
    } catch (const std::bad_alloc&) {
        // What was read so far has been freed on the way out.
        outofmemory = true;
    }
    outofmemory = outofmemory || neterror == neterror_no_space;
    if (neterror == 0) neterror = olderror;

    if (outofmemory) return refused("not enough memory to read the network");
    if (!why.empty()) return refused(why);
    // Damage is marked only while the stream is sound, so it came first.
    if (s.damaged()) return refused("the file holds a damaged network: " + s.damage_reason());
    if (s.status() != stream_ok) return refused(readfailure(s));

    auto* net = dynamic_cast<backpropnet*>(record.get());
    if (net == nullptr) return refused("not a network file");
    if (!net->has_standard_shape()) return refused("the file holds an inconsistent network");

    // The record must end the file. A stream that knows its size says so at
    // once; any other one is asked for one more byte.
    if (s.remaining() != 0) {
        std::uint8_t extra = 0;
        s.read(&extra, 1);
        if (s.status() == stream_ok)
            return refused("the file holds a damaged network: bytes follow the network");
        if (s.status() != stream_endoffile) return refused(readfailure(s));
    }
    record.release();
    return {std::unique_ptr<backpropnet>(net), {}};
}

networkfile_read read_network_file(const std::string& path)
{
    if (path.empty()) return refused("no file name given");
    // Without blocking, so that a FIFO without a writer cannot hold the open
    // for ever; then nothing but a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return refused("the file does not exist");
        if (err == EACCES || err == EPERM) return refused("the file may not be read");
        return refused("the file cannot be opened (" + describe(err) + ")");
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
        return read_network(s);
    } catch (const std::bad_alloc&) {
        // The stream's own buffer.
        return refused("not enough memory to read the network");
    }
}

networkfile_result write_network_file(const std::string& path, const backpropnet& net)
{
    namespace fs = std::filesystem;
    if (path.empty()) return {false, "no file name given"};

    // A link is followed, as opening the target for writing would follow it:
    // the file it names is replaced (or created, when the link dangles), and
    // the link stays. Renaming over the link itself would replace it.
    fs::path target = path;
    for (int depth = 0;; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) break;
        if (depth == maxlinkdepth) return {false, "the link cannot be followed (a loop of links)"};
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return {false, "the link cannot be followed (" + describe(ec.value()) + ")"};
        target = next.is_absolute() ? next : target.parent_path() / next;
    }

    // Replacing anything but a regular file (a folder, /dev/full, a pipe)
    // would destroy it, not write into it.
    mode_t mode = 0;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode)) return {false, "the target is a folder"};
        if (!S_ISREG(old.st_mode)) return {false, "the target is not a regular file"};
        mode = old.st_mode & 07777;
    } else {
        mode = newfilemode();
    }

    // The temporary file sits beside the target so that the rename stays
    // within one file system.
    std::string temp = target.string() + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0 && errno == ENAMETOOLONG) {
        temp = (target.parent_path() / ".network-XXXXXX").string();
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
    }
    if (fd < 0) return {false, createfailure(errno)};

    const auto giveup = [&](std::string reason) {
        ::unlink(temp.c_str());
        return networkfile_result{false, std::move(reason)};
    };
    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::close(fd);
        return giveup("the file cannot be created (" + describe(err) + ")");
    }
    // Like a file truncated in place, the new one keeps the old owner where
    // we may give it; where we may not, it stays ours.
    if (exists) {
        [[maybe_unused]] const int given = ::fchown(fd, old.st_uid, old.st_gid);
    }

    try {
        filestream out(fd);
        out.writeobject(&net);
        out.sync();
        out.close();
        if (out.status() != stream_ok) return giveup(writefailure(out));
    } catch (const std::bad_alloc&) {
        // The stream closed its file while unwinding.
        return giveup("not enough memory to write the network");
    }

    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        if (err == EISDIR) return giveup("the target is a folder");
        return giveup("the file cannot be replaced (" + describe(err) + ")");
    }

    // Make the rename itself durable. The new file is complete and in place
    // already, so a failure here changes nothing for the caller.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
    return {true, {}};
}
