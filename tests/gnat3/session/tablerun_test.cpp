// Run on a table's raw rows in the session, with no Qt: a network that
// carries the table's encoding answers a CSV file exactly as it answers the
// imported pattern file of the same rows; Train refuses a table, and so does
// Run for a bad row or a network without an encoding, before the log is
// touched.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backprop/startup.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "gnat3/session/sessionfixture.hpp"
#include "session/session.hpp"
#include "tables/csvtable.hpp"
#include "tables/importfiles.hpp"
#include "tables/tableimport.hpp"
#include "textfiles/ioresult.hpp"
#include "training/runerrors.hpp"

namespace {

// Runs and trains a session on the flowers table both as raw CSV rows and as its imported pattern
// file, and compares the two. Each test starts with flowers.csv and flowers.dat in the temporary
// folder and a fresh 5-3-2 network, so the network has no table encoding until train() runs. put
// and contents write and read whole files byte for byte. train learns from flowers.dat for at most
// 200 iterations and must leave an encoding on the network. run points the data and log files at
// the given names, runs, and closes the log so its text can be read back.
class tableruntest : public sessionfixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it clears the error states and makes the folder and
        // the session that import_flowers and new_net both use.
        sessionfixture::SetUp();
        import_flowers();
        // The tests expect two desired values per flowers row, which matches the two outputs made
        // here.
        new_net(5, 3, 2);
    }

    void put(const std::string& name, const std::string& text) const
    {
        // Binary mode writes the text exactly as given, so the line endings a test puts in a file
        // are the ones the reader sees.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string contents(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void train()
    {
        work->files().use_data_file(path("flowers.dat"));
        work->files().use_log_file(path("train.log"), false);
        work->trainparams().maxiterations = 200;
        work->train();
        // Closing the log writes it out; the assertion then requires that Train left a table
        // encoding, which every table run below relies on.
        work->files().closelogfile();
        ASSERT_TRUE(work->encoding());
    }

    void run(const std::string& data, const std::string& log)
    {
        work->files().use_data_file(path(data));
        work->files().use_log_file(path(log), false);
        work->run();
        // Closing after each run leaves the log complete before contents reads it, and lets the
        // next run open a different log.
        work->files().closelogfile();
    }
};

TEST_F(tableruntest, RunOnTheRawRowsIsRunOnTheImportedPatternFile)
{
    train();
    run("flowers.dat", "file.log");
    ASSERT_EQ(host.errors, std::vector<std::string>{});
    // A copy, because the next run replaces host.results.
    const resultstable fromfile = host.results;
    run("flowers.csv", "table.log");
    ASSERT_EQ(host.errors, std::vector<std::string>{});
    EXPECT_EQ(host.statuses.back(), "Run Complete");
    const std::string log = contents("table.log");
    EXPECT_NE(log.find("DATA MATRIX"), std::string::npos);
    // The table run writes the same log byte for byte as the pattern-file run, DATA MATRIX
    // included.
    EXPECT_EQ(log, contents("file.log"));
    ASSERT_EQ(host.results.rows().size(), 6u);
    ASSERT_EQ(fromfile.rows().size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(host.results.rows()[k].inputs, fromfile.rows()[k].inputs);
        EXPECT_EQ(host.results.rows()[k].desired, fromfile.rows()[k].desired);
        EXPECT_EQ(host.results.rows()[k].outputs, fromfile.rows()[k].outputs);
        EXPECT_EQ(host.results.rows()[k].desired.size(), 2u);
    }
    // New rows of the features alone: answered, with nothing to compare to.
    put("new.csv", "6.7,3.1,blue\n5.1,3.5,red\n");
    // new.csv has no header and no target column. Its first row answers exactly as flowers row 2
    // (0-based) did and its second as row 0, because the outputs depend only on the encoded
    // features.
    run("new.csv", "new.log");
    ASSERT_EQ(host.errors, std::vector<std::string>{});
    ASSERT_EQ(host.results.rows().size(), 2u);
    EXPECT_EQ(host.results.rows()[0].outputs, fromfile.rows()[2].outputs);
    EXPECT_EQ(host.results.rows()[1].outputs, fromfile.rows()[0].outputs);
    // With no target values in the row, desired comes back empty.
    EXPECT_TRUE(host.results.rows()[0].desired.empty());
}

TEST_F(tableruntest, TablesAreRefusedWithWhyBeforeTheLogIsTouched)
{
    // The fourth line of bad.csv, after the blank third line, is the row Run must refuse.
    put("bad.csv", "length,width,colour\n5.1,3.5,red\n\n6.0,3.0,purple\n");
    // Before any Train the network carries no encoding.
    put("plain.log", "kept");
    // This runs before any Train, so the network has no encoding to read the table with.
    run("flowers.csv", "plain.log");
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], path("flowers.csv") +
                                  " is a table, but the network carries no table encoding to read "
                                  "its rows with: Data, Import CSV... makes pattern files of it.");
    // The log still holds "kept", so the refusal came before the log was opened or truncated.
    EXPECT_EQ(contents("plain.log"), "kept");
    EXPECT_EQ(host.statuses.back(), "Error");
    // Train gives the network an encoding, so the cases below are refused for other reasons.
    train();
    host.errors.clear();

    const struct {
        const char* data;
        bool training;
        std::string error;
    } cases[] = {
        {"flowers.csv", true,
         path("flowers.csv") + " is a table: Data, Import CSV... makes pattern files of it."},
        {"bad.csv", false, path("bad.csv") + ": line 4: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        host.errors.clear();
        // Reset to zero so that a zero afterwards shows no result row was delivered before the
        // refusal.
        host.resultrows = 0;
        put("refused.log", "kept");
        work->files().use_data_file(path(c.data));
        work->files().use_log_file(path("refused.log"), false);
        // The data file and the log are set the same way for both commands, so only the command
        // decides which refusal is checked.
        if (c.training)
            work->train();
        else
            work->run();
        work->files().closelogfile();
        ASSERT_EQ(host.errors.size(), 1u);
        // rfind with position 0 matches only at the start, which makes this a prefix test.
        EXPECT_EQ(host.errors[0].rfind(c.error, 0), 0u) << host.errors[0];
        EXPECT_EQ(contents("refused.log"), "kept");
        EXPECT_EQ(host.statuses.back(), "Error");
        EXPECT_EQ(host.resultrows, 0u);
    }
    // The refusals leave Run as it was: the table runs at once.
    host.errors.clear();
    // After the refusals, the same table runs with no error and gives all six rows, so no refusal
    // left state behind.
    run("flowers.csv", "table.log");
    EXPECT_EQ(host.errors, std::vector<std::string>{});
    EXPECT_EQ(host.resultrows, 6u);
}

} // namespace
