// The table's encoding in the session, with no Qt: Train on an imported data
// file gives it to the network, Save and Open carry it, New drops it, Undo
// and Redo bring back the one of the network they restore, and Try an input
// answers raw rows with it.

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
#include "session/tryinput.hpp"
#include "tables/csvtable.hpp"
#include "tables/importfiles.hpp"
#include "tables/tableimport.hpp"
#include "textfiles/ioresult.hpp"
#include "training/runerrors.hpp"

namespace {

const std::vector<std::string> raw_rows = {"5.1,3.5,red", "6.7;3.1;blue", "6.9\t3.1\tgreen",
                                           "5.0,3.6,red,setosa"};

class encodingtest : public sessionfixture {
protected:
    void SetUp() override
    {
        sessionfixture::SetUp();
        table = import_flowers();
    }

    // Train on the imported file, a few hundred epochs.
    void train_on_table(session& s, const std::string& log)
    {
        s.files().use_data_file(path("flowers.dat"));
        s.files().use_log_file(path(log), false);
        s.trainparams().maxiterations = 300;
        s.train();
        s.files().closelogfile();
    }

    // The answers of the session's network to the raw rows.
    std::vector<tryanswer> answers(const session& s)
    {
        std::vector<tryanswer> all;
        const tableencoding* e = s.encoding() ? &*s.encoding() : nullptr;
        for (const std::string& row : raw_rows)
            all.push_back(try_input(*s.network(), e, row));
        return all;
    }

    tableencoding table;
};

TEST_F(encodingtest, TrainOnAnImportedFileGivesTheNetworkItsEncodingAndSaveAndOpenKeepIt)
{
    new_net(*work, 5, 3, 2);
    EXPECT_FALSE(work->encoding());
    train_on_table(*work, "train.log");
    ASSERT_TRUE(work->encoding());
    EXPECT_EQ(*work->encoding(), table);
    const std::vector<tryanswer> before = answers(*work);
    ASSERT_TRUE(work->save_to(path("net.ann")));

    scriptedhost otherhost;
    session reopened(otherhost);
    ASSERT_EQ(reopened.open_network(path("net.ann")), openoutcome::opened);
    ASSERT_TRUE(reopened.encoding());
    EXPECT_EQ(*reopened.encoding(), table);
    const std::vector<tryanswer> after = answers(reopened);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
        SCOPED_TRACE(raw_rows[k]);
        EXPECT_EQ(before[k].error, "");
        EXPECT_EQ(after[k].outputs, before[k].outputs); // bit for bit
        EXPECT_EQ(after[k].chosen, before[k].chosen);
        EXPECT_TRUE(before[k].chosen == "setosa" || before[k].chosen == "versicolor")
            << before[k].chosen;
        EXPECT_EQ(before[k].answers, std::vector<std::string>{before[k].chosen});
        EXPECT_EQ(before[k].names, std::vector<std::string>{"species"});
    }
    // Trying rows leaves the network as it was: Save writes the same bytes.
    ASSERT_TRUE(work->save_to(path("again.ann")));
    std::ifstream a(path("net.ann"), std::ios::binary), b(path("again.ann"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(encodingtest, NewDropsTheEncodingAndUndoAndRedoKeepItWithTheirNetwork)
{
    new_net(*work, 5, 3, 2);
    train_on_table(*work, "train.log");
    ASSERT_TRUE(work->encoding());
    // New, as the window does it: kept for Undo first.
    work->keep_for_undo();
    new_net(*work, 5, 3, 2);
    EXPECT_FALSE(work->encoding());
    ASSERT_TRUE(work->undo_steps().undo(*work));
    ASSERT_TRUE(work->encoding());
    EXPECT_EQ(*work->encoding(), table);
    ASSERT_TRUE(work->undo_steps().redo(*work));
    EXPECT_FALSE(work->encoding());
    work->drop_network();
    EXPECT_FALSE(work->encoding());
}

// A data file whose line 2 keeps no encoding, made by Import CSV: the
// import's encoding is the one Train gives.
TEST_F(encodingtest, TrainOnTheImportedFileWithoutAnEncodingTakesTheImports)
{
    std::ifstream in(path("flowers.dat"), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    const std::size_t tail = text.find(" scaling:");
    ASSERT_NE(tail, std::string::npos);
    text.erase(tail, text.find('\r', tail) - tail);
    std::ofstream(path("flowers.dat"), std::ios::binary | std::ios::trunc) << text;
    new_net(*work, 5, 3, 2);
    train_on_table(*work, "plain.log");
    EXPECT_FALSE(work->encoding());

    work->set_import_encoding(table);
    train_on_table(*work, "imported.log");
    ASSERT_TRUE(work->encoding());
    EXPECT_EQ(*work->encoding(), table);
}

// A network whose sizes are not the table's takes its patterns' first
// numbers, but not the table's encoding.
TEST_F(encodingtest, ANetworkOfOtherSizesDoesNotTakeTheEncoding)
{
    new_net(*work, 4, 3, 2);
    host.answers = {true}; // use the longer lines in part
    train_on_table(*work, "train.log");
    EXPECT_GT(work->training_end().epoch, 0);
    EXPECT_FALSE(work->encoding());
    EXPECT_FALSE(work->set_encoding(table));
    EXPECT_FALSE(work->encoding());
}

TEST_F(encodingtest, TryAnInputTellsWhatIsWrongWithARow)
{
    new_net(*work, 5, 3, 2);
    ASSERT_TRUE(work->set_encoding(table));
    const struct {
        const char* row;
        bool encoded;
        const char* error; // a part of it; empty: answered
    } cases[] = {
        {"5.1,3.5,purple", true, "purple"},
        {"wide,3.5,red", true, "wide"},
        {"5.1,3.5", true, ""},  // too few fields: some reason
        {"", true, "Type or paste one row of the table."},
        {"5.1,3.5,red\n6.7,3.1,blue", true, "Give one row only"},
        {"5.1,3.5,red", true, nullptr},
        {"0.1 0.2 0.3 0.4 0.5", false, nullptr},
        {"0.1,0.2;0.3\t0.4 0.5,1,0", false, nullptr}, // a whole pattern line
        {"0.1 0.2 0.3", false, "3 numbers given; the network takes 5."},
        {"0.1 x 0.3 0.4 0.5", false, "\"x\" is not a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const tableencoding* e = c.encoded ? &table : nullptr;
        const tryanswer a = try_input(*work->network(), e, c.row);
        if (c.error == nullptr) {
            EXPECT_EQ(a.error, "");
            EXPECT_EQ(a.inputs.size(), 5u);
            EXPECT_EQ(a.outputs.size(), 2u);
            EXPECT_FALSE(a.chosen.empty());
            continue;
        }
        EXPECT_NE(a.error, "");
        EXPECT_NE(a.error.find(c.error), std::string::npos) << a.error;
        EXPECT_TRUE(a.outputs.empty());
    }
    // Without the table the inputs are taken as they are.
    const tryanswer plain = try_input(*work->network(), nullptr, "0.5 0 1 0 0");
    EXPECT_EQ(plain.inputs, (std::vector<double>{0.5, 0, 1, 0, 0}));
    EXPECT_EQ(plain.names, (std::vector<std::string>{"output 1", "output 2"}));
}

} // namespace
