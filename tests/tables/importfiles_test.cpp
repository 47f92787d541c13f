// The pattern files an import writes: their exact bytes, the encoding on
// line 2 read back exactly, and the safe writing of both files or neither.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "tables/importfiles.hpp"
#include "tables/rawrows.hpp"
#include "textfiles/textfixture.hpp"
#include "training/patternlines.hpp"

namespace {

// The cases pin the written form of a number: it is rounded to four decimals, trailing zeros are
// dropped, and anything that rounds to zero, negative or not, prints as "0". For example, 2/3
// becomes "0.6667" and 0.00005 becomes "0.0001".
TEST(PatternNumbers, HaveAtMostFourDecimalsNoTrailingZerosAndZeroWithoutSign)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0"},     {-0.0, "0"},       {-0.00001, "0"},  {1.0, "1"},
                 {0.5, "0.5"},   {1.0 / 3, "0.3333"}, {2.0 / 3, "0.6667"}, {-1.25, "-1.25"},
                 {16.0, "16"},   {0.00005, "0.0001"}, {123456.0, "123456"}};
    for (const auto& c : cases) {
        EXPECT_EQ(pattern_number(c.value), c.text) << c.value;
        // Comparing with std::stod of the expected text checks that pattern_rounded gives exactly
        // the double that the written text reads back as, so memory and file agree.
        EXPECT_EQ(pattern_rounded(c.value), std::stod(c.text)) << c.value;
    }
}

// The names and words hold a space, '%', ':' and ',', and one target word equals the "scaling:"
// keyword, so escaping is exercised. The doubles 1/3 and 5e-324 (the smallest subnormal) have no
// short exact decimal, so they test exact round-tripping.
tableencoding sample_encoding()
{
    tableencoding e;
    e.columns.push_back({"sepal length", encodedcolumn::role::feature, {},
                         {columnscaling::kind::minmax, 4.3, 7.9}});
    e.columns.push_back({"id", encodedcolumn::role::ignored, {}, {}});
    e.columns.push_back({"w%:,", encodedcolumn::role::feature, {},
                         {columnscaling::kind::standard, 1.0 / 3, 5e-324}});
    e.columns.push_back({"colour", encodedcolumn::role::feature, {"dark red", "blue"}, {}});
    e.columns.push_back({"kind", encodedcolumn::role::target, {"Iris setosa", "100%", "scaling:"}, {}});
    return e;
}

TEST(EncodingWords, RoundTripEveryNameWordAndDoubleExactly)
{
    const tableencoding e = sample_encoding();
    const std::string words = encoding_words(e);
    // Each column is one space-separated word of colon-separated fields: role letter, scaling
    // kind, two bounds, escaped name, then its words. A space, '%', ':' and ',' become %20, %25,
    // %3A and %2C, and the bounds carry enough digits to read back to the same double.
    EXPECT_EQ(words, "scaling: f:minmax:4.3:7.9:sepal%20length i:none:0:0:id "
                     "f:standard:0.3333333333333333:5e-324:w%25%3A%2C "
                     "f:none:0:0:colour:dark%20red:blue t:none:0:0:kind:Iris%20setosa:100%25:scaling%3A");
    const auto back = parse_encoding_words(words);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, e);
    // Each refusal lacks or breaks one piece: no column after the keyword, the unknown role letter
    // q, the unknown kind "cubic", a bound that is no number, and a column without a name field.
    EXPECT_FALSE(parse_encoding_words("scaling:"));
    EXPECT_FALSE(parse_encoding_words("scaling: q:none:0:0:x"));
    EXPECT_FALSE(parse_encoding_words("scaling: f:cubic:0:0:x"));
    EXPECT_FALSE(parse_encoding_words("scaling: f:none:0:zero:x"));
    EXPECT_FALSE(parse_encoding_words("scaling: f:none:0:0"));
}

TEST(PatternFileText, HoldsTitleCountParametersClassesAndEncodingWithCrLf)
{
    tableencoding e;
    e.columns.push_back({"x", encodedcolumn::role::feature, {}, {columnscaling::kind::minmax, 0, 2}});
    e.columns.push_back({"k", encodedcolumn::role::target, {"a b", "c"}, {}});
    EXPECT_EQ(pattern_file_text("T", {{0.5, 1, 0}, {1.0 / 3, 0, 1}}, e),
              "T\r\n2 0.5 0.8 1.0 0.1 20000 classes: a%20b c scaling: f:minmax:0:2:x t:none:0:0:k:a%20b:c\r\n"
              "0.5 1 0\r\n0.3333 0 1\r\n");
    EXPECT_EQ(pattern_file_text("T", {{2, 1, 0}}, e, "0.3 0.8 1.0 10 2000", false),
              "T\r\n1 0.3 0.8 1.0 10 2000 classes: a%20b c\r\n2 1 0\r\n");
}

class ImportFiles : public textfixture {
protected:
    // Parses CSV text with default options and imports it in one step, failing the test if the
    // parse fails.
    importresult result_of(const std::string& csv, const importoptions& o = {})
    {
        const csvread t = parse_csv(csv, "t.csv", {});
        EXPECT_TRUE(t.table) << t.error;
        return import_table(*t.table, o);
    }
};

TEST_F(ImportFiles, LineTwoGivesTheClassNamesAndTheEncodingBack)
{
    const importresult r = result_of("x,kind\n1,Iris setosa\n2,100%\n3,Iris setosa\n");
    ASSERT_TRUE(r.ok) << r.error;
    const std::string table = put("t.csv", "x\n");
    // An empty string means the files were written; no check file is named because nothing is held
    // out.
    ASSERT_EQ(write_import(table, r, path("out.dat"), "", "Flowers"), "");
    EXPECT_EQ(read_class_names(path("out.dat"), 2), (std::vector<std::string>{"Iris setosa", "100%"}));
    EXPECT_FALSE(read_class_names(path("out.dat"), 3));
    EXPECT_EQ(read_file_encoding(path("out.dat")), r.encoding);
    put("plain.dat", "T\r\n1 0.5 0.8 1.0 0.1 20000 classes: a b\r\n1 2 3\r\n");
    EXPECT_FALSE(read_file_encoding(path("plain.dat")));
    EXPECT_EQ(read_class_names(path("plain.dat"), 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(read_file_encoding(path("none.dat")));
}

TEST_F(ImportFiles, EncodedRawRowsEqualThePatternRowsTheFileHolds)
{
    const std::string csv = "a,colour,b,kind\n1.5,red,7,x\n2.25,blue,-3,y\n9,red,0.1,z\n4,blue,2,x\n";
    importoptions o;
    o.scaling = tablescaling::standard;
    const importresult r = result_of(csv, o);
    ASSERT_TRUE(r.ok) << r.error;
    const std::string table = put("t.csv", csv);
    ASSERT_EQ(write_import(table, r, path("out.dat"), "", "T"), "");
    const auto encoding = read_file_encoding(path("out.dat"));
    ASSERT_TRUE(encoding);
    // The desired outputs read from the file are compared row by row below with encode_row's.
    const auto desired = read_desired_outputs(path("out.dat"), 4, 3, 4);
    ASSERT_TRUE(desired);
    const csvtable t = *parse_csv(csv, "t.csv", {}).table;
    // Row k of the table matches r.train[k] because nothing is held out and row order is kept.
    for (std::size_t k = 0; k < t.rows.size(); ++k) {
        std::string why;
        // The true flag says the row carries its targets, so desired is filled after the inputs.
        const auto row = encode_row(*encoding, t.rows[k], true, why);
        ASSERT_TRUE(row) << why;
        std::vector<double> whole = row->inputs;
        whole.insert(whole.end(), row->desired.begin(), row->desired.end());
        EXPECT_EQ(whole, r.train[k]);
        EXPECT_EQ(row->desired, (*desired)[k]);
        // The features alone, as a network is given them to answer.
        const auto features = encode_row(*encoding, {t.rows[k][0], t.rows[k][1], t.rows[k][2]}, false, why);
        ASSERT_TRUE(features) << why;
        EXPECT_EQ(features->inputs, row->inputs);
        EXPECT_TRUE(features->desired.empty());
    }
}

TEST_F(ImportFiles, AreRefusedOverTheTableOrANonRegularFileAndWrittenBothOrNeither)
{
    importoptions o;
    // every = 2 sends every second row to the check part, so a check file must be named.
    o.every = 2;
    const importresult r = result_of("x,y\n1,2\n2,3\n3,5\n4,4\n", o);
    ASSERT_TRUE(r.ok) << r.error;
    const std::string table = put("t.csv", "x,y\n");
    // Naming the table itself as either output is refused before anything is written.
    EXPECT_EQ(write_import(table, r, table, path("c.dat"), "T"), table + ": is the table being imported");
    EXPECT_EQ(write_import(table, r, path("o.dat"), table, "T"), table + ": is the table being imported");
    std::filesystem::create_directory(path("folder"));
    EXPECT_EQ(write_import(table, r, path("o.dat"), path("folder"), "T"),
              path("folder") + ": is not a regular file");
    EXPECT_EQ(write_import(table, r, path("o.dat"), path("o.dat"), "T"),
              path("o.dat") + ": is the training file as well");
    // With rows held out and no check file named, the import is refused; none of the refusals
    // above leaves a training file behind.
    EXPECT_EQ(write_import(table, r, path("o.dat"), "", "T"), "rows are held out, but no check file is named");
    EXPECT_FALSE(std::filesystem::exists(path("o.dat")));
    // The check file's folder is missing: the training file keeps its old bytes.
    put("o.dat", "old");
    EXPECT_NE(write_import(table, r, path("o.dat"), path("gone/c.dat"), "T"), "");
    EXPECT_EQ(contents("o.dat"), "old");
    std::filesystem::remove(path("o.dat"));
    // When no old training file exists, a failed check file leaves no training file either.
    EXPECT_NE(write_import(table, r, path("o.dat"), path("gone/c.dat"), "T"), "");
    EXPECT_FALSE(std::filesystem::exists(path("o.dat")));
    ASSERT_EQ(write_import(table, r, path("o.dat"), path("c.dat"), "T"), "");
    // The check file's title gains " (test)", and its count line starts with 2, the number of
    // held-out rows.
    EXPECT_EQ(contents("c.dat").substr(0, 13), "T (test)\r\n2 0");
    // The table being imported keeps its bytes.
    EXPECT_EQ(contents("t.csv"), "x,y\n");
}

TEST(Answers, ScaleNumbersBackAndNameTheLargestClass)
{
    tableencoding e;
    e.columns.push_back({"x", encodedcolumn::role::feature, {}, {columnscaling::kind::minmax, 0, 2}});
    e.columns.push_back({"price", encodedcolumn::role::target, {}, {columnscaling::kind::minmax, 10, 30}});
    e.columns.push_back({"kind", encodedcolumn::role::target, {"a", "b", "c"}, {}});
    // Only the outputs are passed: price 0.5 scales back through 10..30 to 20, the class outputs
    // are kept as given, and the largest, 0.7, names "b".
    const answer a = answer_of(e, {0.5, 0.1, 0.7, 0.2});
    EXPECT_EQ(a.values, (std::vector<double>{20, 0.1, 0.7, 0.2}));
    EXPECT_EQ(a.chosen, "b");
    std::string why;
    EXPECT_FALSE(encode_row(e, {"1", "20", "d"}, true, why));
    EXPECT_EQ(why, "column \"kind\": \"d\" is not one of the column's words");
    // With targets, a row needs all 3 fields; without them it needs only the 1 feature.
    EXPECT_FALSE(encode_row(e, {"1", "2"}, true, why));
    EXPECT_EQ(why, "the row holds 2 fields; the table has 3 columns, 1 of them features");
    // With false, one field is enough, and what fails is that the feature is not a number.
    EXPECT_FALSE(encode_row(e, {"one"}, false, why));
    EXPECT_EQ(why, "column \"x\": \"one\" is not a number");
    // The price 20 scales to 0.5 in 10..30. The class field "2" is not one of the words, and it
    // gives the third output, as a class number from 0.
    const auto byclass = encode_row(e, {"1", "20", "2"}, true, why);
    ASSERT_TRUE(byclass) << why;
    EXPECT_EQ(byclass->desired, (std::vector<double>{0.5, 0, 0, 1}));
}

} // namespace
