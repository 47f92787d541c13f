// A table's raw rows read as a run's patterns: the very numbers the import
// writes to the pattern file, every row encoded before any is used, and the
// refusals that name the line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/csvtable.hpp"
#include "tables/tableimport.hpp"
#include "tables/tablepatterns.hpp"
#include "textfiles/textfixture.hpp"

namespace {

TEST(ReadsAsTable, ByTheNameAndForTxtOnlyWithAnEncoding)
{
    // Names ending .csv or .tsv, in any case, read as tables, and so does ".csv" alone. A .txt
    // name reads as a table only when an encoding is at hand. The bare name "csv", .dat and .csvx
    // do not.
    const struct {
        const char* path;
        bool encoded;
        bool table;
    } cases[] = {
        {"iris.csv", false, true},    {"DIR/IRIS.CSV", false, true}, {"a.Tsv", false, true},
        {"rows.txt", true, true},     {"rows.txt", false, false},    {"iris.dat", true, false},
        {"csv", true, false},         {"iris.csv.dat", true, false}, {".csv", false, true},
        {"table.csvx", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reads_as_table(c.path, c.encoded), c.table) << c.path << " " << c.encoded;
}

// Two classes, a word feature; the header and a blank line make a row's line
// differ from its number.
const std::string flowers = "length,width,colour,species\n"
                            "5.1,3.5,red,setosa\n"
                            "\n"
                            "4.9,3.0,red,setosa\n"
                            "6.7,3.1,blue,versicolor\n"
                            "6.3,2.3,blue,versicolor\n";

class TablePatterns : public textfixture {
protected:
    void SetUp() override
    {
        // Every test reads with the encoding of this one default import of flowers, so the inputs
        // can be compared with what the import wrote.
        textfixture::SetUp();
        const csvread read = parse_csv(flowers, "flowers.csv", csvoptions{});
        ASSERT_TRUE(read.table) << read.error;
        imported = import_table(*read.table, importoptions{});
        ASSERT_TRUE(imported.ok) << imported.error;
        // length, width, red/blue: 4 inputs; setosa/versicolor: 2 outputs.
        ASSERT_EQ(imported.encoding.inputs(), 4);
        ASSERT_EQ(imported.encoding.outputs(), 2);
    }

    // Writes text into the fixture's folder and reads it back as patterns for a network with the
    // given input and output counts; the defaults match the import.
    tablepatternsread read(const std::string& name, const std::string& text,
                           std::int16_t ninput = 4, std::int16_t noutput = 2)
    {
        return read_table_patterns(put(name, text), imported.encoding, ninput, noutput);
    }

    importresult imported;
};

TEST_F(TablePatterns, AreTheRowsTheImportWritesToThePatternFile)
{
    const tablepatternsread r = read("flowers.csv", flowers);
    ASSERT_TRUE(r.patterns) << r.error;
    const dynamat& inputs = *r.patterns->inputs;
    // The blank line is skipped, so the five data lines give 4 patterns.
    ASSERT_EQ(inputs.nrows(), 4);
    ASSERT_EQ(inputs.ncols(), 4);
    ASSERT_TRUE(r.patterns->desired);
    ASSERT_EQ(r.patterns->desired->size(), 4u);
    ASSERT_EQ(imported.train.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::vector<double>& row = imported.train[k];
        for (std::int16_t j = 1; j <= 4; ++j)
            EXPECT_EQ(inputs.get(static_cast<std::int16_t>(k + 1), j),
                      row[static_cast<std::size_t>(j - 1)])
                << k << " " << j;
        EXPECT_EQ((*r.patterns->desired)[k], std::vector<double>(row.begin() + 4, row.end())) << k;
    }
}

TEST_F(TablePatterns, RowsOfTheFeaturesAloneGiveTheSameInputsAndNoDesiredOutputs)
{
    const tablepatternsread whole = read("whole.csv", flowers);
    // Rows of three fields hold the features alone, with no header line.
    const tablepatternsread features =
        read("new.csv", "5.1,3.5,red\n4.9,3.0,red\n6.7,3.1,blue\n6.3,2.3,blue\n");
    // One row without its class: the run has no desired outputs at all.
    const tablepatternsread mixed = read("mixed.csv", "5.1,3.5,red,setosa\n6.7,3.1,blue\n");
    ASSERT_TRUE(whole.patterns) << whole.error;
    ASSERT_TRUE(features.patterns) << features.error;
    ASSERT_TRUE(mixed.patterns) << mixed.error;
    EXPECT_FALSE(features.patterns->desired);
    EXPECT_FALSE(mixed.patterns->desired);
    for (std::int16_t i = 1; i <= 4; ++i)
        for (std::int16_t j = 1; j <= 4; ++j)
            EXPECT_EQ(features.patterns->inputs->get(i, j), whole.patterns->inputs->get(i, j));
    // Row 2 of mixed is the flowers row on whole's row 3, and it encodes the same.
    EXPECT_EQ(mixed.patterns->inputs->get(2, 1), whole.patterns->inputs->get(3, 1));
    // A network with another number of outputs is given no desired outputs.
    const tablepatternsread other = read("other.csv", flowers, 4, 3);
    ASSERT_TRUE(other.patterns) << other.error;
    EXPECT_FALSE(other.patterns->desired);
}

TEST_F(TablePatterns, AreRefusedInOneLineNamingTheFileAndTheRowsLine)
{
    std::string many;
    // 16381 rows is one more than a run takes.
    for (int k = 0; k < 16381; ++k)
        many += "5.1,3.5,red\n";
    const struct {
        const char* name;
        std::string text;
        const char* error; // after the file's path
    } cases[] = {
        {"unknown.csv", "length,width,colour\n5.1,3.5,red\n\n6.0,3.0,purple\n", ": line 4: "},
        {"word.csv", "5.1,3.5,red\nwide,3.0,blue\n", ": line 2: "},
        {"short.csv", "5.1,3.5,red\n5.1\n", ": line 2: "},
        {"many.csv", many, ": holds 16381 rows, more than the 16380 a run takes"},
        {"empty.csv", "", " holds no rows"},
    };
    for (const auto& c : cases) {
        const tablepatternsread r = read(c.name, c.text);
        EXPECT_FALSE(r.patterns) << c.name;
        // rfind from position 0 tests that the error starts with the file's path and the expected
        // text.
        EXPECT_EQ(r.error.rfind(path(c.name) + c.error, 0), 0u) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
    // A file that does not exist gives no patterns.
    EXPECT_FALSE(read_table_patterns(path("none.csv"), imported.encoding, 4, 2).patterns);
}

} // namespace
