#pragma once

// Runs the real xortrain binary in a fresh temporary folder, with standard
// input from a file, and collects what it wrote.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/filebytes.hpp"

namespace xortest {

using testfiles::readfile;
using testfiles::writefile;

struct result {
    int exitcode = -1;
    std::string out; // standard output (the window)
    std::string err; // standard error
};

class folder {
public:
    folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "xortrain-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~folder() { std::filesystem::remove_all(path_); }
    folder(const folder&) = delete;
    folder& operator=(const folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

    // Runs xortrain here with keys as its standard input; arguments are
    // given to the shell as they are.
    result run(const std::string& keys = "", const std::string& arguments = "") const
    {
        writefile(path_ / ".keys", keys);
        const std::string command = "cd '" + path_.string() + "' && '" XORTRAIN_BINARY "' " +
                                    arguments + " <.keys >.out 2>.err";
        const int status = std::system(command.c_str());
        result r;
        r.exitcode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readfile(path_ / ".out");
        r.err = readfile(path_ / ".err");
        return r;
    }

private:
    std::filesystem::path path_;
};

} // namespace xortest
