/*
 * Checks a command's files before any is opened or written. check_readable refuses a missing path,
 * a folder or anything but a regular file. check_written takes each written file in turn and
 * refuses it if it names the same file as another non-empty file of the command, apart from the
 * saved network over the network read. It then has check_target refuse a folder, a file that is
 * not regular, or a new name whose folder does not exist. Each returns the first refusal it finds,
 * or none.
 */
#include "filechecks.hpp"

#include <array>
#include <filesystem>
#include <sys/stat.h>

#include "training/samefile.hpp"

namespace {

// The four roles that are written; data, check and network are only read.
bool is_written(filerole r)
{
    return r == filerole::log || r == filerole::saved || r == filerole::curve ||
           r == filerole::results;
}

// What the messages call each role, in the order of filerole.
constexpr std::array<const char*, 7> role_names = {"data file", "check file", "network file", "log",
                                                   "network",   "curve",      "results"};

// Indexes role_names by the enum's value, so role_names must keep filerole's order and count.
std::string name_of(filerole r) { return role_names[static_cast<std::size_t>(r)]; }

// Saving the trained network over the file it came from is what Save does.
bool may_be_one_file(filerole written, filerole other)
{
    // The pair is ordered, with the written file first, so a log or curve named like the network
    // file is still refused.
    return written == filerole::saved && other == filerole::network;
}

// An existing path must be a regular file, or a character device for the log. A path that does not
// exist must lie in an existing folder, judged from its absolute form, so a bare "out.ann" tests
// the working folder.
refused check_target(const commandfile& f)
{
    struct stat st {};
    if (::stat(f.path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return refusal{f.path, "is a folder"};
        // The log's own opening takes a device that never blocks and refuses the rest.
        if (S_ISREG(st.st_mode) || (f.role == filerole::log && S_ISCHR(st.st_mode)))
            return std::nullopt;
        return refusal{f.path, "is not a regular file"};
    }
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(f.path, ec);
    // When absolute fails, the folder stays empty and the path is refused.
    const std::filesystem::path folder = ec ? std::filesystem::path() : whole.parent_path();
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return refusal{f.path, "its folder does not exist"};
    return std::nullopt;
}

} // namespace

refused check_readable(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return refusal{path, "no such file"};
    if (S_ISDIR(st.st_mode)) return refusal{path, "is a folder"};
    if (!S_ISREG(st.st_mode)) return refusal{path, "is not a regular file"};
    return std::nullopt;
}

// Each written file is tested against every other file, so two written files with one name are
// refused at the first of them, before its target is checked.
refused check_written(const std::vector<commandfile>& files)
{
    for (std::size_t k = 0; k < files.size(); ++k) {
        const commandfile& w = files[k];
        if (w.path.empty() || !is_written(w.role)) continue;
        for (std::size_t j = 0; j < files.size(); ++j) {
            const commandfile& other = files[j];
            if (j == k || other.path.empty() || may_be_one_file(w.role, other.role)) continue;
            if (names_same_file(w.path, other.path))
                return refusal{w.path, "the " + name_of(w.role) + " cannot be written over the " +
                                           name_of(other.role)};
        }
        if (auto r = check_target(w)) return r;
    }
    return std::nullopt;
}
