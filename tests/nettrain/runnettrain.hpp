#pragma once

// Runs the real nettrain binary in a fresh temporary folder, with no
// standard input and under a time limit (a blocked open fails the test
// instead of hanging the suite), and collects what it wrote.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/filebytes.hpp"

namespace nettest {

using testfiles::readfile;
using testfiles::writefile;

inline std::string example(const char* name)
{
    return readfile(std::filesystem::path(EXAMPLES_DIR) / name);
}

// The text as one single-quoted shell word.
inline std::string quoted(const std::string& text)
{
    std::string word = "'";
    for (const char ch : text)
        word += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return word + "'";
}

struct result {
    int exitcode = -1; // -1: the time limit ended it
    std::string out;
    std::string err;
};

class folder {
public:
    folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nettrain-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~folder() { std::filesystem::remove_all(path_); }
    folder(const folder&) = delete;
    folder& operator=(const folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Shell commands run here first (mkfifo, ln).
    void shell(const std::string& commands) const
    {
        const std::string line = "cd " + quoted(path_.string()) + " && " + commands;
        if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + commands);
    }

    // Runs nettrain here; arguments are given to the shell as they are, after
    // the shell commands of prefix (such as a ulimit).
    result run(const std::string& arguments, const std::string& prefix = "") const
    {
        const std::string command = "cd " + quoted(path_.string()) + " && { " + prefix +
                                    " '" NETTRAIN_BINARY "' " + arguments +
                                    " </dev/null >.out 2>.err; echo $? >.rc; }";
        std::filesystem::remove(path_ / ".rc");
        std::system(("timeout -s KILL 120 sh -c " + quoted(command)).c_str());
        result r;
        const std::string rc = readfile(path_ / ".rc");
        r.exitcode = rc.empty() ? -1 : std::stoi(rc);
        r.out = readfile(path_ / ".out");
        r.err = readfile(path_ / ".err");
        std::filesystem::remove(path_ / ".out");
        std::filesystem::remove(path_ / ".err");
        return r;
    }

    // Runs nettrain here, expecting it to succeed without a word on
    // standard error.
    result run_ok(const std::string& arguments) const
    {
        const result r = run(arguments);
        EXPECT_EQ(r.exitcode, 0) << arguments << "\n" << r.err;
        EXPECT_EQ(r.err, "") << arguments;
        return r;
    }

private:
    std::filesystem::path path_;
};

// The text's lines, without their line feeds.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace nettest
