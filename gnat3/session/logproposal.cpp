#include "session/logproposal.hpp"

#include <filesystem>
#include <unistd.h>

#include "session/filekind.hpp"

logproposal propose_log(const std::string& datafile, std::string_view suffix,
                        const std::function<std::string(const std::string&)>& in_use)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path data = fs::absolute(fs::path(datafile), ec);
    if (ec || datafile.empty() || data.stem().empty())
        return {{}, "the data file has no name", false};
    const fs::path folder = data.parent_path();
    // "digits-train.dat" gives "digits-train.log", not "digits-train-train.log":
    // a stem that already ends in the command's word keeps it once.
    std::string stem = data.stem().string();
    const std::string_view word = suffix.substr(0, suffix.rfind('.')); // "-train"
    if (stem.size() > word.size() && stem.ends_with(word)) stem.resize(stem.size() - word.size());
    const std::string path = (folder / (stem + std::string(suffix))).string();
    // Rewriting it must never empty a file that the run reads.
    if (const std::string use = in_use(path); !use.empty())
        return {{}, path + " is the " + use + " in use", false};
    const auto what = not_a_regular_file(path);
    const bool exists = !what;
    if (what && *what != "does not exist") return {{}, path + " " + *what, false};
    // A run on the installed examples would otherwise fail at its start.
    const std::string writable = exists ? path : folder.string();
    if (::access(writable.c_str(), W_OK) != 0)
        return {
            {}, (exists ? path : "the folder " + folder.string()) + " cannot be written", false};
    return {path, {}, exists};
}
