#pragma once

// The cost of a 999-999-999 network file in netbench, and the temporary
// folder that such files are written to.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace netbench {

// A fresh folder for the network files, removed again on the way out.
class tempfolder {
public:
    tempfolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "netbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~tempfolder()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    tempfolder(const tempfolder&) = delete;
    tempfolder& operator=(const tempfolder&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Saving and loading the trained 999-999-999 network against one buffered
// write of as many bytes (and, for what the disk allows, the same write
// waited for until it is on the device), each the median of a few
// interleaved tries; prints the line and returns false when a step failed.
bool benchfiles();

} // namespace netbench
