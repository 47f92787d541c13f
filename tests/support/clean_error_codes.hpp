#pragma once

#include <gtest/gtest.h>

#include "core/neterror.hpp"
#include "vectors/vecerror.hpp"

// A fixture for tests that read the toolkit's error codes: each test starts
// and ends with neterror and vecerror at 0.
class clean_error_codes : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

private:
    static void clear()
    {
        neterror = 0;
        vecerror = 0;
    }
};
