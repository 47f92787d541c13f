// A table's rows as patterns: roles, words, scalings learnt on the training
// part, bad rows, the held-out draw and the limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tables/rawrows.hpp"
#include "tables/tableimport.hpp"

namespace {

using matrix = std::vector<std::vector<double>>;
using role = encodedcolumn::role;

csvtable table_of(const std::string& text)
{
    const csvread r = parse_csv(text, "t.csv", {});
    EXPECT_TRUE(r.table) << r.error;
    // A failed parse gives an empty table, so the test records the failure and goes on instead of
    // stopping.
    return r.table ? *r.table : csvtable{};
}

importresult imported(const std::string& text, const importoptions& o = {})
{
    return import_table(table_of(text), o);
}

TEST(TableImport, WordTargetIsOneOfNInOrderOfFirstAppearanceAndNumbersMinMax)
{
    const importresult r = imported("a,b,kind\n1,10,y\n2,20,x\n3,30,y\n");
    ASSERT_TRUE(r.ok) << r.error;
    // Classes take outputs in order of first appearance, so "y" is the first output. The numbers
    // scale min-max, so a from 1..3 becomes 0, 0.5 and 1.
    EXPECT_EQ(r.train, (matrix{{0, 0, 1, 0}, {0.5, 0.5, 0, 1}, {1, 1, 1, 0}}));
    EXPECT_TRUE(r.check.empty());
    ASSERT_EQ(r.encoding.columns.size(), 3u);
    EXPECT_EQ(r.encoding.columns[0].scaling, (columnscaling{columnscaling::kind::minmax, 1, 3}));
    EXPECT_EQ(r.encoding.columns[2].use, role::target);
    EXPECT_EQ(r.encoding.class_names(), (std::vector<std::string>{"y", "x"}));
    EXPECT_TRUE(r.notes.empty());
}

TEST(TableImport, NumberTargetsAreScaledZeroToOneUnlessSymmetric)
{
    importoptions o;
    o.scaling = tablescaling::standard;
    importresult r = imported("a,v\n1,2\n3,4\n5,10\n", o);
    // Standard scaling applies to the features only: the number target is still scaled min-max
    // over 2..10, so 4 gives 0.25.
    ASSERT_TRUE(r.ok) << r.error;
    // Mean 3, deviation sqrt(8/3): -1.2247, 0, 1.2247; the target 0, 0.25, 1.
    EXPECT_EQ(r.train, (matrix{{-1.2247, 0}, {0, 0.25}, {1.2247, 1}}));
    o.scaling = tablescaling::symmetric;
    r = imported("a,v\n1,2\n3,4\n5,10\n", o);
    ASSERT_TRUE(r.ok) << r.error;
    // Symmetric scaling maps both columns to -1..1: the target 4 in 2..10 gives -1 + 2 * 2/8 =
    // -0.5.
    EXPECT_EQ(r.train, (matrix{{-1, -1}, {0, -0.5}, {1, 1}}));
}

TEST(TableImport, RolesByNameOrNumberWordFeaturesAndSingleValuedColumnsWithNotes)
{
    importoptions o;
    // "1" picks the first column, size, by number, and "price" picks a column by name; outputs
    // follow the table's column order.
    o.targets = {"1", "price"};
    o.ignored = {"id"};
    const importresult r =
        imported("size,id,colour,same,price\n1,7,red,4,10\n3,8,blue,4,30\n2,9,red,4,20\n", o);
    ASSERT_TRUE(r.ok) << r.error;
    // Inputs: colour red/blue; outputs: size, price.
    EXPECT_EQ(r.train, (matrix{{1, 0, 0, 0}, {0, 1, 1, 1}, {1, 0, 0.5, 0.5}}));
    EXPECT_EQ(r.encoding.columns[1].use, role::ignored);
    // The column "same" holds 4 in every row, so it is ignored without being asked and gets a
    // note.
    EXPECT_EQ(r.encoding.columns[3].use, role::ignored);
    EXPECT_EQ(r.notes, (std::vector<std::string>{
                           "column \"colour\" holds words: 2 inputs, one per word (one-of-N)",
                           "column \"same\" holds one value only and is left out"}));
}

TEST(TableImport, ColumnsNamedWrongAreRefused)
{
    importoptions o;
    o.targets = {"nope"};
    EXPECT_EQ(imported("a,b\n1,2\n", o).error, "no column \"nope\" for a target");
    o.targets = {"3"};
    // Column numbers count from 1, so "3" in a two-column table matches nothing, just like an
    // unknown name.
    EXPECT_EQ(imported("a,b\n1,2\n", o).error, "no column \"3\" for a target");
    o.targets = {"b"};
    o.ignored = {"b"};
    EXPECT_EQ(imported("a,b\n1,2\n", o).error, "column \"b\" is a target and ignored");
    o.ignored = {"a"};
    // Ignoring a, the only column that is not a target, leaves no inputs.
    EXPECT_EQ(imported("a,b\n1,2\n", o).error, "no column is left for the inputs");
}

struct badcase {
    const char* name;
    std::string row; // the third data row, on line 4
    std::string error;
};

// Lets googletest show a failing parameter by its case name instead of its bytes.
void PrintTo(const badcase& c, std::ostream* os) { *os << c.name; }

class BadRows : public testing::TestWithParam<badcase> {};

TEST_P(BadRows, AreRefusedNamingLineAndColumnOrDroppedAndCounted)
{
    const std::string text = "petal,width,kind\n1,2,a\n2,3,b\n" + GetParam().row + "\n4,5,a\n";
    const importresult refused = imported(text);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, GetParam().error);
    importoptions o;
    o.drop_bad_rows = true;
    const importresult dropped = imported(text, o);
    ASSERT_TRUE(dropped.ok) << dropped.error;
    EXPECT_EQ(dropped.dropped, 1);
    // After the drop, petal 1, 2 and 4 scale to 0, 1/3 and 1 (written 0.3333), and the classes a,
    // b, a give (1,0), (0,1), (1,0).
    EXPECT_EQ(dropped.train, (matrix{{0, 0, 1, 0}, {0.3333, 0.3333, 0, 1}, {1, 1, 1, 0}}));
    EXPECT_EQ(dropped.notes, std::vector<std::string>{"1 bad row left out"});
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadRows,
    testing::Values(badcase{"NotANumber", "abc,3,a", "line 4, column \"petal\": \"abc\" is not a number"},
                    badcase{"Missing", "3,,a", "line 4, column \"width\": a value is missing"},
                    badcase{"MissingWord", "3,4,", "line 4, column \"kind\": a value is missing"},
                    badcase{"NaN", "NaN,4,a", "line 4, column \"petal\": \"NaN\" is not a finite number"},
                    badcase{"Infinity", "3,-inf,a", "line 4, column \"width\": \"-inf\" is not a finite number"},
                    badcase{"TooFewFields", "3,4", "line 4 holds 2 fields; the table has 3 columns"},
                    badcase{"TooManyFields", "3,4,a,9", "line 4 holds 4 fields; the table has 3 columns"}));

// Values near a double's limits overflow the span (min-max) or the squares
// (standard scores): every row would scale to 0 or to no number at all.
TEST(TableImport, ColumnsSpanningMoreThanADoubleAreRefused)
{
    const std::string text = "a,kind\n1e308,x\n-1e308,y\n0,x\n";
    // All three rules refuse, symmetric included; 1e308 minus -1e308 is past the largest double.
    for (const tablescaling rule : {tablescaling::minmax, tablescaling::symmetric, tablescaling::standard}) {
        importoptions o;
        o.scaling = rule;
        const importresult r = imported(text, o);
        EXPECT_FALSE(r.ok) << int(rule);
        EXPECT_EQ(r.error, "column \"a\" spans more than a number can hold, and cannot be scaled")
            << int(rule);
    }
}

// Labels 1, 2 and 3 (as UCI's wine writes its cultivars) are classes when
// asked, in the order they first appear; a raw row's "0" is then no label,
// not the first class by its number.
TEST(TableImport, TargetNumbersAsClassLabels)
{
    const std::string text = "a,kind\n1,3\n2,1\n3,3\n4,2\n";
    // Without the option, a number target stays a single output.
    EXPECT_EQ(imported(text).encoding.outputs(), 1);
    importoptions o;
    o.targets_as_classes = true;
    const importresult r = imported(text, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.encoding.class_names(), (std::vector<std::string>{"3", "1", "2"}));
    // Class outputs come in order 3, 1, 2, so kind 3 gives (1, 0, 0); a from 1..4 scales to 0,
    // 0.3333, 0.6667 and 1.
    EXPECT_EQ(r.train, (matrix{{0, 1, 0, 0}, {0.3333, 0, 1, 0}, {0.6667, 1, 0, 0}, {1, 0, 0, 1}}));
    std::string why;
    const auto two = encode_row(r.encoding, {"2", "2"}, true, why);
    ASSERT_TRUE(two) << why;
    // "2" is the third label met, so it sets the third output.
    EXPECT_EQ(two->desired, (std::vector<double>{0, 0, 1}));
    EXPECT_FALSE(encode_row(r.encoding, {"2", "0"}, true, why));
    EXPECT_NE(why.find("\"0\""), std::string::npos) << why;

    o.class_numbers = true;
    // Asking for class numbers as well makes this table fail to import.
    EXPECT_FALSE(imported(text, o).ok);
}

TEST(TableImport, DecimalCommasAreReadBesideASemicolon)
{
    // Beside the ';' separator, a comma is read as a decimal mark, so "0,5" is 0.5.
    const importresult r = imported("x;y\n0,5;1\n1,5;2\n");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.encoding.columns[0].scaling, (columnscaling{columnscaling::kind::minmax, 0.5, 1.5}));
}

TEST(TableImport, ScalingIsLearntOnTheTrainingPartAlone)
{
    importoptions o;
    o.every = 2; // rows 2 and 4 to the check part
    const importresult r = imported("x,y\n0,0\n100,1\n10,2\n-20,3\n", o);
    ASSERT_TRUE(r.ok) << r.error;
    // The bounds come from the training x values 0 and 10 alone.
    EXPECT_EQ(r.encoding.columns[0].scaling, (columnscaling{columnscaling::kind::minmax, 0, 10}));
    EXPECT_EQ(r.train, (matrix{{0, 0}, {1, 1}}));
    // Check rows use the training bounds, so they may leave 0..1: x 100 becomes 10 and -20 becomes
    // -2, and y 1 and 3 over 0..2 become 0.5 and 1.5.
    EXPECT_EQ(r.check, (matrix{{10, 0.5}, {-2, 1.5}}));
}

// Builds a rows of "big" then b rows of "small", so "small" is the second class and its rows end
// in 1.
std::string two_classes(int a, int b)
{
    std::string text = "x,c\n";
    for (int k = 0; k < a + b; ++k)
        text += std::to_string(k) + (k < a ? ",big\n" : ",small\n");
    return text;
}

TEST(TableImport, HeldOutRowsAreDrawnByClassAndTheSameForTheSameSeed)
{
    importoptions o;
    o.holdout = 0.2;
    o.seed = 5;
    // Holding out 0.2 of 60 rows moves 12: 10 of the 50 big and 2 of the 10 small, each class in
    // proportion.
    const importresult r = imported(two_classes(50, 10), o);
    ASSERT_TRUE(r.ok) << r.error;
    const auto small = [](const matrix& m) {
        return std::count_if(m.begin(), m.end(), [](const auto& row) { return row.back() == 1; });
    };
    EXPECT_EQ(r.check.size(), 12u);
    EXPECT_EQ(small(r.check), 2);
    EXPECT_EQ(r.train.size(), 48u);
    const importresult again = imported(two_classes(50, 10), o);
    EXPECT_EQ(again.check, r.check);
    EXPECT_EQ(again.train, r.train);
    o.seed = 6;
    const importresult other = imported(two_classes(50, 10), o);
    EXPECT_EQ(other.check.size(), 12u);
    // Another seed holds out as many rows, but not the same ones.
    EXPECT_NE(other.check, r.check);
}

TEST(TableImport, ClassNumbersWithNamesInterleaveAndDivideKeepingConstantColumns)
{
    importoptions o;
    o.class_numbers = true;
    o.class_names = {"zero", "one", "two"};
    o.interleave = true;
    o.divide = 16.0;
    // With no header, columns are named "column N". Interleaving reorders the rows as classes 0,
    // 1, 2, 0, 2, and dividing by 16 turns 8, 4, 2, 16 and 1 into 0.5 down to 0.0625. The all-zero
    // first column is kept, not dropped.
    const importresult r = imported("0,8,0\n0,16,0\n0,4,1\n0,2,2\n0,1,2\n", o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.encoding.class_names(), (std::vector<std::string>{"zero", "one", "two"}));
    EXPECT_EQ(r.train, (matrix{{0, 0.5, 1, 0, 0},
                               {0, 0.25, 0, 1, 0},
                               {0, 0.125, 0, 0, 1},
                               {0, 1, 1, 0, 0},
                               {0, 0.0625, 0, 0, 1}}));
    EXPECT_EQ(imported("1,1\n1,2.5\n", o).error,
              "line 2, column \"column 2\": \"2.5\" is not a class number from 0 to 2");
    o.class_names.clear();
    const importresult counted = imported("1,0\n2,4\n", o);
    // Without names, the class count follows the largest number: 4 gives 5 outputs, for 0 through
    // 4.
    EXPECT_EQ(counted.encoding.outputs(), 5);
}

TEST(TableImport, LimitsAreCheckedBeforeAnythingIsWritten)
{
    std::string wide;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 1000; ++c)
            wide += std::to_string(r + c) + ",";
        wide += "1\n";
    }
    // 1000 feature columns plus one target column give 1000 inputs, one over the limit.
    EXPECT_EQ(imported(wide).error, "the table gives 1000 inputs, more than the 999 a network may have");
    std::string tall;
    for (int r = 0; r < 20000; ++r)
        tall += std::to_string(r) + "," + std::to_string(r % 2) + "\n";
    EXPECT_EQ(imported(tall).error,
              "the table gives 20000 rows for one file, more than the 16380 patterns a pattern file "
              "may hold; a held-out share moves some to the check file");
    importoptions o;
    o.holdout = 0.5;
    const importresult split = imported(tall, o);
    ASSERT_TRUE(split.ok) << split.error;
    // Holding out half leaves 10000 training rows, under the 16380 limit, and the other 10000 go
    // to the check part.
    EXPECT_EQ(split.train.size(), 10000u);
}

} // namespace
