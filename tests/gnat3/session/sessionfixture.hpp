#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "gnat3/session/scriptedhost.hpp"
#include "session/session.hpp"
#include "support/flowerstable.hpp"
#include "tables/csvtable.hpp"
#include "tables/importfiles.hpp"
#include "tables/tableimport.hpp"
#include "textfiles/ioresult.hpp"
#include "training/runerrors.hpp"

// A session over a scripted host, with its files in a fresh temporary
// folder and the toolkit's error states cleared before each test.
class sessionfixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { init_toolkit(); }

    void SetUp() override
    {
        neterror = 0;
        reset_io_result();
        take_run_error();
        std::string pattern = (std::filesystem::temp_directory_path() / "session-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        work = std::make_unique<session>(host);
    }

    void TearDown() override
    {
        work.reset();
        std::filesystem::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // New as the window does it once its dialogs are answered: the sizes,
    // the network, then the transfer functions.
    static void new_net(session& s, int in, int hidden, int out)
    {
        seed_random(7);
        s.netspec() = {in, out, hidden};
        ASSERT_TRUE(s.make_network());
        s.applytransfer();
    }
    void new_net(int in, int hidden, int out) { new_net(*work, in, hidden, out); }

    // flowers_table written as flowers.csv and imported whole as flowers.dat;
    // the import's encoding.
    tableencoding import_flowers() const
    {
        std::ofstream(path("flowers.csv"), std::ios::binary) << flowers_table;
        const csvread read = parse_csv(flowers_table, "flowers.csv", csvoptions{});
        EXPECT_TRUE(read.table) << read.error;
        if (!read.table) return {};
        const importresult imported = import_table(*read.table, importoptions{});
        EXPECT_TRUE(imported.ok) << imported.error;
        EXPECT_EQ(write_import(path("flowers.csv"), imported, path("flowers.dat"), "", "flowers"), "");
        return imported.encoding;
    }

    scriptedhost host;
    std::unique_ptr<session> work;

private:
    std::filesystem::path dir_;
};
