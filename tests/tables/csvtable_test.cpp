// Reading a user's table: separators, headers, quotes, line ends and the
// limits, each refusal one line naming the file and the line.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

#include <string>
#include <vector>

#include "tables/csvtable.hpp"
#include "textfiles/textfixture.hpp"

namespace {

using rows = std::vector<std::vector<std::string>>;

// One accepted table: the text and options given, then the separator, header choice, column names,
// rows and per-row source lines expected back.
struct parsecase {
    const char* name;
    std::string text;
    csvoptions options;
    char separator;
    bool header;
    std::vector<std::string> names;
    rows fields;
    // Each row's 1-based line is the line it starts on, so a quoted field spanning lines counts
    // once, as in the quoted case {2, 3, 4, 6}.
    std::vector<std::int32_t> lines;
};

void PrintTo(const parsecase& c, std::ostream* os) { *os << c.name; }

class CsvParse : public testing::TestWithParam<parsecase> {};

TEST_P(CsvParse, GivesTheFieldsAndTheirLines)
{
    const parsecase& c = GetParam();
    const csvread r = parse_csv(c.text, "t.csv", c.options);
    ASSERT_TRUE(r.table) << r.error;
    EXPECT_EQ(r.table->separator, c.separator);
    EXPECT_EQ(r.table->header, c.header);
    EXPECT_EQ(r.table->names, c.names);
    EXPECT_EQ(r.table->rows, c.fields);
    EXPECT_EQ(r.table->lines, c.lines);
}

// Default options leave both separator and header to be found from the text, as the comma and
// semicolon cases show.
const csvoptions found{};

INSTANTIATE_TEST_SUITE_P(
    Tables, CsvParse,
    testing::Values(
        parsecase{"CommaWithHeader", "a,b\n1,2\n3,4\n", found, ',', true, {"a", "b"},
                  {{"1", "2"}, {"3", "4"}}, {2, 3}},
        parsecase{"NoHeaderNamesColumns", "1,2\n3,4\n", found, ',', false, {"column 1", "column 2"},
                  {{"1", "2"}, {"3", "4"}}, {1, 2}},
        parsecase{"SemicolonWithDecimalCommas", "x;y\n5,1;3,5\n4,9;3\n", found, ';', true, {"x", "y"},
                  {{"5,1", "3,5"}, {"4,9", "3"}}, {2, 3}},
        parsecase{"Tab", "x\ty\tz\n1\t2\tq\n", found, '\t', true, {"x", "y", "z"}, {{"1", "2", "q"}}, {2}},
        parsecase{"QuotedSeparatorQuoteAndLineEnd",
                  "n,t\n1,\"a,b\"\n2,\"say \"\"hi\"\"\"\n3,\"two\nlines\"\n4,x\n", found, ',', true,
                  {"n", "t"}, {{"1", "a,b"}, {"2", "say \"hi\""}, {"3", "two\nlines"}, {"4", "x"}},
                  {2, 3, 4, 6}},
        parsecase{"CrLfAndBomAndBlankLines", "\xEF\xBB\xBFh,k\r\n\r\n1,2\r\n  \r\n3,4", found, ',', true,
                  {"h", "k"}, {{"1", "2"}, {"3", "4"}}, {3, 5}},
        parsecase{"OldMacLineEnds", "1,2\r3,4\r", found, ',', false, {"column 1", "column 2"},
                  {{"1", "2"}, {"3", "4"}}, {1, 2}},
        parsecase{"AllWordsHeaderOverWordsAndNumbers", "name,kind\nann,1\nbob,2\n", found, ',', true,
                  {"name", "kind"}, {{"ann", "1"}, {"bob", "2"}}, {2, 3}},
        parsecase{"ShorterHeaderPaddedWithColumnNames", "3,2,x\n1,2,0,5\n3,4,1,6\n", found, ',', true,
                  {"3", "2", "x", "column 4"}, {{"1", "2", "0", "5"}, {"3", "4", "1", "6"}}, {2, 3}},
        parsecase{"RaggedRowKeptForTheImporter", "1,2\n3\n5,6\n", found, ',', false,
                  {"column 1", "column 2"}, {{"1", "2"}, {"3"}, {"5", "6"}}, {1, 2, 3}},
        parsecase{"HeaderForcedOverNumbers", "1,2\n3,4\n", csvoptions{0, csvoptions::header::yes}, ',',
                  true, {"1", "2"}, {{"3", "4"}}, {2}},
        parsecase{"NoHeaderForcedOverWords", "a,b\n1,2\n", csvoptions{',', csvoptions::header::no}, ',',
                  false, {"column 1", "column 2"}, {{"a", "b"}, {"1", "2"}}, {1, 2}}));

struct refusedcase {
    const char* name;
    std::string text;
    std::string error;
};

void PrintTo(const refusedcase& c, std::ostream* os) { *os << c.name; }

class CsvRefused : public testing::TestWithParam<refusedcase> {};

TEST_P(CsvRefused, SaysWhyInOneLine)
{
    const csvread r = parse_csv(GetParam().text, "t.csv", {});
    // No table comes back on refusal, so the error string alone carries the outcome.
    EXPECT_FALSE(r.table);
    EXPECT_EQ(r.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CsvRefused,
    testing::Values(refusedcase{"Empty", "", "t.csv holds no rows"},
                    refusedcase{"OnlyBlankLines", "\r\n  \n\n", "t.csv holds no rows"},
                    refusedcase{"OnlyABom", "\xEF\xBB\xBF", "t.csv holds no rows"},
                    refusedcase{"Binary", std::string("PK\x03\x04\0\0\x01,2\n", 11),
                                "t.csv is not a text table (it holds a NUL byte)"},
                    refusedcase{"UnclosedQuote", "a,b\n1,2\n3,\"open\n4,5\n",
                                "t.csv: line 3: a quoted field is not closed"},
                    refusedcase{"HugeField", "a,b\n1," + std::string(csv_max_field + 1, 'x') + "\n",
                                "t.csv: line 2: a field is longer than 1048576 bytes"}));

TEST(CsvLimits, TooManyColumnsAndRowsAreRefused)
{
    std::string wide = "1";
    for (std::size_t k = 0; k < csv_max_columns; ++k)
        wide += ",1";
    EXPECT_EQ(parse_csv(wide + "\n", "w.csv", {}).error,
              "w.csv: line 1 holds more than 100000 fields");
    std::string tall;
    // csv_max_rows + 1 rows of four bytes each; reserving up front keeps the many appends from
    // reallocating.
    tall.reserve((csv_max_rows + 2) * 4);
    for (std::size_t k = 0; k < csv_max_rows + 1; ++k)
        tall += "1,2\n";
    EXPECT_EQ(parse_csv(tall, "t.csv", {}).error, "t.csv holds more than 1000000 rows");
    // Dropping the last four-byte row leaves exactly csv_max_rows rows, which must be accepted, so
    // the limit itself is allowed.
    tall.resize(tall.size() - 4);
    EXPECT_TRUE(parse_csv(tall, "t.csv", {}).table);
}

TEST(CsvNumbers, AreReadWithoutLocaleAndDecimalCommasOnlyBesideOtherSeparators)
{
    double v = 0.0;
    // Surrounding spaces and a leading plus sign are accepted.
    EXPECT_TRUE(table_number(" +5.25 ", ',', v));
    EXPECT_EQ(v, 5.25);
    EXPECT_TRUE(table_number("5,1", ';', v));
    EXPECT_EQ(v, 5.1);
    // v is set to 7.0 so the failing calls below can be shown to leave it untouched.
    v = 7.0;
    // A comma is taken as a decimal mark only when the separator is something else, such as ';'
    // above.
    EXPECT_FALSE(table_number("5,1", ',', v));
    EXPECT_FALSE(table_number("1.2.3", ';', v));
    EXPECT_FALSE(table_number("abc", ';', v));
    EXPECT_FALSE(table_number("", ';', v));
    EXPECT_EQ(v, 7.0);
    // Overflow and NaN are accepted as numbers, giving infinity and NaN rather than a refusal.
    EXPECT_TRUE(table_number("1e999", ',', v));
    EXPECT_TRUE(std::isinf(v));
    EXPECT_TRUE(table_number("NaN", ',', v));
    EXPECT_TRUE(std::isnan(v));
}

class CsvFiles : public textfixture {};

TEST_F(CsvFiles, AreReadOnlyWhenRegularAndNeverWaitedOn)
{
    const std::string t = put("t.csv", "a,b\n1,2\n");
    EXPECT_TRUE(read_csv(t, {}).table);
    // Reading a FIFO with no writer would block, so it has to be refused before it is opened for
    // reading.
    ASSERT_EQ(::mkfifo(path("fifo.csv").c_str(), 0600), 0);
    EXPECT_EQ(read_csv(path("fifo.csv"), {}).error, path("fifo.csv") + " is not a regular file");
    EXPECT_EQ(read_csv(path(""), {}).error, path("") + " is not a regular file");
    // A missing file's message carries the system's error text in parentheses.
    EXPECT_EQ(read_csv(path("none.csv"), {}).error,
              path("none.csv") + " cannot be read (No such file or directory)");
    put("empty.csv", "");
    // An empty file passes the regular-file check and then fails with the same words as empty
    // text.
    EXPECT_EQ(read_csv(path("empty.csv"), {}).error, path("empty.csv") + " holds no rows");
}

} // namespace
