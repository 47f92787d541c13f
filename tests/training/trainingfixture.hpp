#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/random.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/runerror.hpp"
#include "training/runerrors.hpp"

// A fresh folder per test and the programs' recording of input/output
// failures, which the training run's readers take.
class trainingfixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "training-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        reset_io_result();
        record_run_errors();
        take_run_error();
        seed_random(11);
    }

    void TearDown() override
    {
        take_run_error();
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

private:
    std::filesystem::path dir_;
};
