/*
 * These tests check showvecerror through a hook that collects each line. A code from 1 to 10 is
 * written once as its message and then cleared, and any other code writes nothing and is kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vectors/vecerror.hpp"

namespace {

// The hook stores each line the hook receives, so a test can count and compare them.
std::vector<std::string> lines;
void record(std::string_view line) { lines.emplace_back(line); }

class ShowVecError : public ::testing::Test {
protected:
    void SetUp() override
    {
        lines.clear();
        set_vecerror_hook(record);
    }
    // Removing the hook and clearing the code keeps other tests unaffected.
    void TearDown() override
    {
        set_vecerror_hook(nullptr);
        vecerror = 0;
    }
};

TEST_F(ShowVecError, WritesTheMessageOnceAndClearsTheCode)
{
    // The messages are indexed by code, and entry 0 is not used.
    const char* expected[] = {
        "",
        "<<<Index out of range in dynavec.put>>>",
        "<<<Index out of range in dynavec.get>>>",
        "<<<Negative or zero index in dynavec.expandat>>>",
        "<<<Index out of range in dynavec.contractat>>>",
        "<<<Index out of range in dynamat.deletecol>>>",
        "<<<Index out of range in dynamat.deleterow>>>",
        "<<<Row index out of range in dynamat.get>>>",
        "<<<Row index out of range in dynamat.put>>>",
        "<<<Index out of range in dynamat.getrow>>>",
        "<<<Index out of range in dynamat.getcol>>>",
    };
    for (int code = 1; code <= 10; ++code) {
        lines.clear();
        vecerror = static_cast<std::int16_t>(code);
        showvecerror();
        // The first call clears the code, so the second call writes nothing.
        showvecerror();
        ASSERT_EQ(lines.size(), 1u) << code;
        EXPECT_EQ(lines[0], expected[code]);
        // Each message fits an 80-column line.
        EXPECT_LE(lines[0].size(), 80u);
        EXPECT_EQ(vecerror, 0);
    }
}

TEST_F(ShowVecError, WritesNothingWithoutAValidCode)
{
    for (std::int16_t code : {0, 11, -1}) {
        vecerror = code;
        showvecerror();
        EXPECT_TRUE(lines.empty());
        // An invalid code is left as it was.
        EXPECT_EQ(vecerror, code);
    }
}

} // namespace
