/*
 * Shared fixtures and helpers for the stream tests. hexbytes and concat build expected byte
 * sequences. streamtest empties the global type registry and registers the vector types before
 * each test, then empties it again after, so no registration made by one test reaches the next.
 * filestreamtest adds a private temporary folder, removed afterwards, and whole-file read and
 * write helpers.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "stream/registry.hpp"
#include "vectors/startup.hpp"

using bytevector = std::vector<std::uint8_t>;

// Bytes written out as hex pairs, "EE 2C 02 00"; spaces and line breaks are ignored.
inline bytevector hexbytes(std::string_view hex)
{
    bytevector out;
    std::string digits;
    for (char ch : hex)
        if (ch != ' ' && ch != '\n') digits += ch;
    // Digits are taken in pairs and an odd trailing digit is dropped: "ABC" gives the single byte
    // 0xAB, since the loop stops when k + 1 reaches 3.
    for (std::size_t k = 0; k + 1 < digits.size(); k += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(k, 2), nullptr, 16)));
    return out;
}

inline bytevector concat(std::initializer_list<bytevector> parts)
{
    bytevector out;
    for (const bytevector& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A fresh registry with the vector unit's types, as after start-up.
class streamtest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first drops whatever an earlier test left, so init_vectors starts from an empty
        // registry.
        reset_registry();
        init_vectors();
    }
    void TearDown() override { reset_registry(); }
};

// streamtest with a fresh temporary folder, removed afterwards.
class filestreamtest : public streamtest {
protected:
    void SetUp() override
    {
        streamtest::SetUp();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "streamtest-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place inside the string's buffer, which is why
        // the pattern is passed by its data and only then becomes dir.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // The folder goes before the registry reset, undoing SetUp in reverse order.
        std::filesystem::remove_all(dir);
        streamtest::TearDown();
    }

    static bytevector readfile(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        // The empty braces are the end-of-stream iterator, so the whole file is read; a file that
        // cannot be opened gives an empty vector.
        return bytevector(std::istreambuf_iterator<char>(in), {});
    }
    static void writefile(const std::filesystem::path& p, const bytevector& bytes)
    {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir;
};
