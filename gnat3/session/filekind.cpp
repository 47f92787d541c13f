/*
 * Classifies a path with stat, which follows links and opens nothing: no answer for a regular
 * file, else a short reason it cannot be read as one.
 */
#include "session/filekind.hpp"

#include <sys/stat.h>

std::optional<std::string> not_a_regular_file(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "does not exist";
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return "is a folder";
    if (S_ISFIFO(st.st_mode)) return "is a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device";
    if (S_ISSOCK(st.st_mode)) return "is a socket";
    return "is not a regular file";
}
