/*
 * Sets up and tears down the state the text-file tests share. SetUp makes a unique folder from the
 * mkdtemp pattern, empties the code list, resets the I/O result and installs the recording hook.
 * TearDown removes the hook first, then resets the result and deletes the folder with all it
 * holds; the code list is emptied only at the next SetUp. put and contents use binary streams, so
 * CR LF and Ctrl-Z bytes pass through unchanged.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "textfiles/ioresult.hpp"
#include "textfiles/runerror.hpp"

// A fresh folder per test, files written and read back as raw bytes, and a
// run-time error hook that records the codes instead of ending the test.
class textfixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "textfiles-XXXXXX").string();
        // mkdtemp replaces the Xs in place, hence the writable pattern.data().
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        reported().clear();
        reset_io_result();
        set_run_error_hook(record);
    }

    void TearDown() override
    {
        set_run_error_hook(nullptr);
        reset_io_result();
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::string put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
        return path(name);
    }

    std::string contents(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::vector<int>& reported()
    {
        // A function-local static, so the static record hook and every test share one list.
        static std::vector<int> codes;
        return codes;
    }

private:
    static void record(int code) { reported().push_back(code); }

    std::filesystem::path dir_;
};
