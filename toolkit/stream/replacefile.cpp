#include "stream/replacefile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed in a row before a chain counts as a loop (the system's own limit).
constexpr int max_link_depth = 40;

// A write past the file-size limit of this process (ulimit -f): the device may
// have room to spare.
constexpr const char* file_size_limit_reason =
    "the file would be larger than this process may write";

// Why a write did not reach the device, from the stream's status.
std::string write_failure(const objstream& s)
{
    switch (s.status()) {
    case stream_short_write: return "the device is full";
    case stream_unknown_class:
        return "the network cannot be written: its class has no stream type number";
    case stream_sys_error:
        if (s.info() == EFBIG) return file_size_limit_reason;
        return "the file cannot be written (" + describe_error(s.info()) + ")";
    default: return "the file cannot be written";
    }
}

std::string create_failure(int err)
{
    if (err == ENOENT || err == ENOTDIR) return "the folder does not exist";
    if (err == EACCES || err == EPERM) return "the folder may not be written";
    if (err == EROFS) return "the folder is read-only";
    if (err == ENOSPC || err == EDQUOT) return "the device is full";
    if (err == EFBIG) return file_size_limit_reason;
    return "the file cannot be created (" + describe_error(err) + ")";
}

// Permission bits of a newly created file: 0666 less the umask. The umask can
// only be read by setting it; the toolkit is single-threaded.
mode_t new_file_mode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string describe_error(int err)
{
    const char* text = ::strerrordesc_np(err);
    return text ? std::string(text) : "error " + std::to_string(err);
}

namespace {

namespace fs = std::filesystem;

// The file that writing to path would write: a symbolic link is followed, as
// opening the path for writing would follow it, a chain of links too. Renaming
// over the link itself would replace the link instead of the file it names.
// Empty with `why` set when the chain cannot be followed.
fs::path follow_links(const std::string& path, std::string& why)
{
    fs::path target = path;
    for (int depth = 0;; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        if (depth == max_link_depth) {
            why = "the link cannot be followed (a loop of links)";
            return {};
        }
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            why = "the link cannot be followed (" + describe_error(ec.value()) + ")";
            return {};
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// A new file beside the target, so that the rename stays within one file
// system; its name goes to temp. Negative with errno set when none can be made.
int make_temporary(const fs::path& target, std::string& temp)
{
    temp = target.string() + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0 && errno == ENAMETOOLONG) {
        temp = (target.parent_path() / ".network-XXXXXX").string();
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
    }
    return fd;
}

// Makes a rename in folder durable. The new file is complete and in place
// already, so a failure here changes nothing for the caller.
void sync_folder(const fs::path& target)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);
        ::close(dirfd);
    }
}

} // namespace

replace_result replace_file(const std::string& path, const std::function<void(filestream&)>& write)
{
    if (path.empty()) return {false, "no file name given"};
    std::string why;
    const fs::path target = follow_links(path, why);
    if (target.empty()) return {false, why};

    // Replacing anything but a regular file (a folder, /dev/full, a pipe)
    // would destroy it, not write into it.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return {false, "the target is a folder"};
    if (exists && !S_ISREG(old.st_mode)) return {false, "the target is not a regular file"};
    const mode_t mode = exists ? old.st_mode & 07777 : new_file_mode();

    std::string temp;
    const int fd = make_temporary(target, temp);
    if (fd < 0) return {false, create_failure(errno)};
    const auto giveup = [&](std::string reason) {
        ::unlink(temp.c_str());
        return replace_result{false, std::move(reason)};
    };
    if (::fchmod(fd, mode) != 0) {
        const int err = errno;
        ::close(fd);
        return giveup("the file cannot be created (" + describe_error(err) + ")");
    }
    // Like a file truncated in place, the new one keeps the old owner where
    // we may give it; where we may not, it stays ours.
    if (exists) {
        [[maybe_unused]] const int given = ::fchown(fd, old.st_uid, old.st_gid);
    }

    try {
        filestream out(fd);
        write(out);
        out.sync();
        out.close();
        if (out.status() != stream_ok) return giveup(write_failure(out));
    } catch (const std::bad_alloc&) {
        // The stream closed its file while unwinding.
        return giveup("not enough memory to write the file");
    }

    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        if (err == EISDIR) return giveup("the target is a folder");
        return giveup("the file cannot be replaced (" + describe_error(err) + ")");
    }
    sync_folder(target);
    return {true, {}};
}
