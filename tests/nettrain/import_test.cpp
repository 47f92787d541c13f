// nettrain import: hostile tables refused in one line with nothing written,
// good ones imported with a summary, and the usage errors of its options.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "nettrain/runnettrain.hpp"

using namespace nettest;

namespace {

// Counts every entry in the folder, including the .rc file that each run leaves beside the table.
int files_in(const folder& dir)
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++n;
    return n;
}

// Two rows of 1000 numbers, each ending in a target field of 1, with no header, so the table gives
// 1000 inputs, one more than a network may have.
std::string columns_1000()
{
    std::string text;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 1000; ++c)
            text += std::to_string(r + c) + ",";
        text += "1\n";
    }
    return text;
}

// A header and 20000 rows whose targets r % 3 give three classes; the row count alone is past the
// pattern file's limit.
std::string rows_20000()
{
    std::string text = "x,y\n";
    for (int r = 0; r < 20000; ++r)
        text += std::to_string(r) + "," + std::to_string(r % 3) + "\n";
    return text;
}

struct hostilecase {
    const char* name;
    std::string table;
    // Holds the whole message after the "nettrain: " prefix and before the newline.
    std::string err; // empty: imported
};

// Names the case in test output, so the megabyte table of HugeField is never printed.
void PrintTo(const hostilecase& c, std::ostream* os) { *os << c.name; }

class ImportHostile : public testing::TestWithParam<hostilecase> {};

TEST_P(ImportHostile, IsRefusedInOneLineWritingNothingOrImported)
{
    const hostilecase& c = GetParam();
    folder dir;
    writefile(dir / "t.csv", c.table);
    const result r = dir.run("import t.csv out.dat");
    EXPECT_EQ(r.err, c.err.empty() ? "" : "nettrain: " + c.err + "\n");
    EXPECT_EQ(r.exitcode, c.err.empty() ? 0 : 1);
    EXPECT_EQ(std::filesystem::exists(dir / "out.dat"), c.err.empty());
    // A refused table leaves only t.csv and the .rc file. An imported one adds out.dat.
    EXPECT_EQ(files_in(dir), c.err.empty() ? 3 : 2); // the table, .rc and out.dat
    // The table is checked byte for byte, whether it was refused or imported.
    EXPECT_EQ(readfile(dir / "t.csv"), c.table);
}

// HugeField's field is (1 << 20) + 1 = 1048577 bytes, one past the limit. In Binary the literal is
// split so the hex escape cannot take the letter after it as a digit. The length of 14 keeps the
// 13 written bytes, their NULs included, and the literal's closing NUL.
INSTANTIATE_TEST_SUITE_P(
    Tables, ImportHostile,
    testing::Values(
        hostilecase{"QuotedSeparators", "x,name\n1,\"a,b\"\n2,\"c\"\"d\"\n3,\"a,b\"\n", ""},
        hostilecase{"BomAndCrLf", "\xEF\xBB\xBFx;y\r\n1,5;a\r\n2,5;b\r\n", ""},
        hostilecase{"RaggedRow", "x,y\n1,a\n2\n3,b\n", "t.csv: line 3 holds 1 field; the table has 2 columns"},
        hostilecase{"MissingValue", "x,y\n1,a\n,b\n", "t.csv: line 3, column \"x\": a value is missing"},
        hostilecase{"NaN", "x,y\n1,a\nnan,b\n", "t.csv: line 3, column \"x\": \"nan\" is not a finite number"},
        hostilecase{"HugeField", "x,y\n1," + std::string((1 << 20) + 1, 'w') + "\n",
                    "t.csv: line 2: a field is longer than 1048576 bytes"},
        hostilecase{"ThousandColumns", columns_1000(),
                    "t.csv: the table gives 1000 inputs, more than the 999 a network may have"},
        hostilecase{"TwentyThousandRows", rows_20000(),
                    "t.csv: the table gives 20000 rows for one file, more than the 16380 patterns a "
                    "pattern file may hold; a held-out share moves some to the check file"},
        hostilecase{"Empty", "", "t.csv holds no rows"},
        hostilecase{"Binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0,1\n", 14),
                    "t.csv is not a text table (it holds a NUL byte)"}));

// The last row's size "x" is not a number, so --drop-bad-rows leaves it out. The 20 rows left
// split 16 and 4 under a hold-out of 0.2. Size gives one input and colour's two words give two,
// which makes the 3 inputs.
TEST(Import, WritesBothFilesAndSaysWhatItFound)
{
    folder dir;
    std::string table = "size,colour,kind\n";
    for (int k = 0; k < 20; ++k)
        table += std::to_string(k) + (k % 2 ? ",red," : ",blue,") + (k < 10 ? "big\n" : "small\n");
    table += "x,red,big\n";
    writefile(dir / "t.csv", table);
    const result r = dir.run("import t.csv out.dat --hold-out 0.2 --check-file check.dat --seed 3 "
                             "--drop-bad-rows --title Things");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.out, "Read t.csv: 21 rows, 3 columns (a header row, separator ',').\n"
                     "Features: 2 columns, 3 inputs.\n"
                     "Target \"kind\": 2 classes (big, small).\n"
                     "Note: 1 bad row left out.\n"
                     "Note: column \"colour\" holds words: 2 inputs, one per word (one-of-N).\n"
                     "Wrote out.dat (16 patterns) and check.dat (4 patterns).\n"
                     "Train it with: nettrain train 3-2-2 out.dat --transfer sigmoid,sigmoid "
                     "--check check.dat\n");
    const std::string out = readfile(dir / "out.dat");
    // The search for "\r\n" starts at 8, past the title's own line end at 6. It finds the end of
    // the parameter line, and + 2 keeps that line end, so the title and parameter lines are
    // compared whole.
    EXPECT_EQ(out.substr(0, out.find("\r\n", 8) + 2),
              "Things\r\n16 0.5 0.8 1.0 0.1 20000 classes: big small scaling: f:minmax:0:18:size "
              "f:none:0:0:colour:blue:red t:none:0:0:kind:big:small\r\n");
    // "Things (test)\r\n" is 15 bytes, so the 16th is the first digit of the pattern count, 4.
    EXPECT_EQ(readfile(dir / "check.dat").substr(0, 16), "Things (test)\r\n4");
    // The same seed draws the same rows.
    const result again = dir.run("import t.csv again.dat --hold-out 0.2 --check-file again-check.dat "
                                 "--seed 3 --drop-bad-rows --title Things");
    EXPECT_EQ(again.exitcode, 0);
    // A run with the same seed and other file names must write identical training bytes.
    EXPECT_EQ(readfile(dir / "again.dat"), out);
}

// The summary's last line is a command a user pastes: run as a shell reads
// it, it trains on the files written, whatever their names hold.
TEST(Import, TheSuggestedTrainingRunsAsPrinted)
{
    folder dir;
    std::string table = "a,b,kind\n";
    for (int k = 0; k < 12; ++k)
        table += std::to_string(k) + "," + std::to_string(k % 3) + (k < 6 ? ",low\n" : ",high\n");
    writefile(dir / "t.csv", table);
    const result r = dir.run("import t.csv \"it's mine.dat\" --hold-out 0.25 --check-file \"c d.dat\"");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    const std::string lead = "Train it with: nettrain ";
    const auto at = r.out.rfind(lead);
    ASSERT_NE(at, std::string::npos) << r.out;
    // Drops the lead and the output's final newline, leaving only the command.
    const std::string suggested = r.out.substr(at + lead.size(), r.out.size() - at - lead.size() - 1);
    // Names with spaces are single-quoted, and the apostrophe is written as '\'' so that a shell
    // joins the pieces back into it's mine.dat.
    EXPECT_EQ(suggested, "train 2-2-2 'it'\\''s mine.dat' --transfer sigmoid,sigmoid --check 'c d.dat'");
    // Five epochs keep the run short. The test only needs training to finish and report its
    // classification.
    const result trained = dir.run(suggested + " --max-epochs 5");
    EXPECT_EQ(trained.exitcode, 0) << trained.err;
    EXPECT_NE(trained.out.find("Classified right:"), std::string::npos) << trained.out;
}

TEST(Import, TheTableIsNeverWrittenOver)
{
    folder dir;
    writefile(dir / "t.csv", "x,y\n1,2\n2,3\n");
    // Naming the table as the output is refused with code 1, and the table keeps its bytes.
    const result r = dir.run("import t.csv t.csv");
    EXPECT_EQ(r.exitcode, 1);
    EXPECT_EQ(r.err, "nettrain: t.csv: is the table being imported\n");
    EXPECT_EQ(readfile(dir / "t.csv"), "x,y\n1,2\n2,3\n");
}

struct usagecase {
    const char* name;
    const char* arguments;
    const char* what;
};

void PrintTo(const usagecase& c, std::ostream* os) { *os << c.name; }

class ImportUsage : public testing::TestWithParam<usagecase> {};

// Option mistakes exit with 2, apart from the 1 of a refused table, and end with the pointer to
// --help.
TEST_P(ImportUsage, IsToldInOneLineWithCodeTwo)
{
    folder dir;
    writefile(dir / "t.csv", "x,y\n1,2\n2,3\n");
    const result r = dir.run(GetParam().arguments);
    EXPECT_EQ(r.exitcode, 2);
    EXPECT_EQ(r.err, std::string("nettrain: ") + GetParam().what + " (nettrain --help lists the options)\n");
    // No case may create the pattern file before its options are checked.
    EXPECT_FALSE(std::filesystem::exists(dir / "o.dat"));
}

// The last two cases check that train and import each refuse the other's options.
INSTANTIATE_TEST_SUITE_P(
    Tables, ImportUsage,
    testing::Values(
        usagecase{"NoFiles", "import t.csv", "import needs a table (CSV) and a pattern file to write"},
        usagecase{"HoldOutWithoutCheckFile", "import t.csv o.dat --hold-out 0.2",
                  "--hold-out and --every need --check-file"},
        usagecase{"CheckFileAlone", "import t.csv o.dat --check-file c.dat", "--check-file needs --hold-out or --every"},
        usagecase{"ShareOfOne", "import t.csv o.dat --hold-out 1 --check-file c.dat",
                  "--hold-out needs a share from 0 to below 1, not '1'"},
        usagecase{"BadScale", "import t.csv o.dat --scale log", "--scale needs minmax, symmetric or standard, not 'log'"},
        usagecase{"NamesWithoutNumbers", "import t.csv o.dat --class-names 'a b'",
                  "--class-names needs --class-numbers"},
        usagecase{"BadParameters", "import t.csv o.dat --parameters '1 2 3'",
                  "--parameters needs four numbers and an integer (Lcoeff Momentum Kmod Maxerr Maxcount), not '1 2 3'"},
        usagecase{"TrainOptionOnImport", "import t.csv o.dat --rate 0.1", "--rate is not an option of import"},
        usagecase{"ImportOptionOnTrain", "train 1-1-1 t.csv --target 1", "--target is not an option of train"}));

} // namespace
