// The Import CSV dialog's choices without Qt: what a table's name says, the
// files an import writes by default, how the choices change the import and
// its summary, and that a failing import writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gnat3/support/irisrows.hpp"
#include "session/importchoices.hpp"
#include "textfiles/textfixture.hpp"

namespace {

using role = encodedcolumn::role;

struct namecase {
    const char* path;
    bool table;
};

class tablename : public ::testing::TestWithParam<namecase> {};

TEST_P(tablename, IsTakenForATableByItsExtension)
{
    EXPECT_EQ(is_table_name(GetParam().path), GetParam().table) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Names, tablename,
                         ::testing::Values(namecase{"/d/iris.csv", true},
                                           namecase{"/d/IRIS.CSV", true},
                                           namecase{"/d/wine.tsv", true},
                                           namecase{"/d/xor.dat", false},
                                           namecase{"/d/notes.txt", false},
                                           namecase{"/d/csv", false},
                                           namecase{"/d/a.csv.bak", false}),
                         [](const ::testing::TestParamInfo<namecase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(importfiles, AreWrittenBesideTheTableUnderItsName)
{
    EXPECT_EQ(default_training_file("/home/u/iris.csv"), "/home/u/iris.dat");
    EXPECT_EQ(default_check_file("/home/u/iris.csv"), "/home/u/iris-check.dat");
    // A dot in a folder's name is not the file's extension.
    EXPECT_EQ(default_training_file("/home/u.v/table"), "/home/u.v/table.dat");
    EXPECT_EQ(default_check_file("/home/u.v/.hidden"), "/home/u.v/.hidden-check.dat");
}

class importchoicestest : public textfixture {
protected:
    importchoices iris() { return importchoices(put("iris.csv", iris_csv)); }
};

TEST_F(importchoicestest, ReadsTheHeaderAndTakesTheLastColumnAsTheTarget)
{
    const importchoices c = iris();
    ASSERT_NE(c.table(), nullptr) << c.read_error();
    EXPECT_TRUE(c.table()->header);
    EXPECT_EQ(c.table()->names.front(), "sepal_length");
    EXPECT_EQ(c.table()->rows.size(), 30u);
    EXPECT_EQ(c.roles(), (std::vector<role>{role::feature, role::feature, role::feature,
                                            role::feature, role::target}));
    ASSERT_TRUE(c.ok()) << c.result().error;
    EXPECT_EQ(c.heldout_percent(), 20);
    EXPECT_EQ(c.training_file, path("iris.dat"));
    EXPECT_EQ(c.check_file, path("iris-check.dat"));
    const std::string first_line = c.summary().substr(0, c.summary().find('\n'));
    EXPECT_EQ(first_line, "30 rows: 24 for training, 6 held out for checking; 4 inputs, 3 classes "
                          "(Iris-setosa, Iris-versicolor, Iris-virginica).");
}

// Each role change is seen in the import and its summary; choosing no target
// or no feature is told rather than left to the importer's defaults.
TEST_F(importchoicestest, RolesChangeTheImport)
{
    importchoices c = iris();
    c.set_role(1, role::ignored);
    ASSERT_TRUE(c.ok()) << c.result().error;
    EXPECT_EQ(c.result().encoding.inputs(), 3);
    EXPECT_NE(c.summary().find("; 3 inputs, 3 classes"), std::string::npos) << c.summary();

    // A number target: one output, the class word a one-of-N feature.
    c.set_role(3, role::target);
    c.set_role(4, role::feature);
    ASSERT_TRUE(c.ok()) << c.result().error;
    EXPECT_EQ(c.result().encoding.outputs(), 1);
    EXPECT_EQ(c.result().encoding.inputs(), 2 + 3);
    EXPECT_NE(c.summary().find("; 5 inputs, 1 output."), std::string::npos) << c.summary();
    // The same numbers read as class labels: one output per value seen.
    c.set_targets_as_classes(true);
    ASSERT_TRUE(c.ok()) << c.result().error;
    EXPECT_GT(c.result().encoding.outputs(), 1);
    EXPECT_EQ(c.result().encoding.class_names().size(), std::size_t(c.result().encoding.outputs()));
    EXPECT_NE(c.summary().find(std::to_string(c.result().encoding.outputs()) + " classes"),
              std::string::npos)
        << c.summary();
    c.set_targets_as_classes(false);

    c.set_role(3, role::feature);
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.summary(), "Cannot import: No column is the target: choose the column the "
                           "network is to answer.");
    for (std::size_t k = 0; k < 5; ++k)
        c.set_role(k, role::ignored);
    c.set_role(4, role::target);
    EXPECT_FALSE(c.ok());
    EXPECT_NE(c.summary().find("No column is a feature"), std::string::npos);
    // A column that is not there changes nothing.
    c.set_role(5, role::feature);
    EXPECT_EQ(c.roles().size(), 5u);
}

// The first pattern as it is written: sepal width 3.5 lies at three quarters
// of 2.3 to 3.9, which the symmetric scaling puts at 0.5; the class is the
// first of three.
TEST_F(importchoicestest, ScalingChangesTheFirstPattern)
{
    importchoices c = iris();
    c.set_heldout_percent(0);
    ASSERT_TRUE(c.ok()) << c.result().error;
    EXPECT_NE(c.summary().find("30 rows, all for training"), std::string::npos) << c.summary();
    const auto first_pattern = [&] {
        const std::string s = c.summary();
        const std::size_t at = s.find("\nFirst pattern:");
        return at == std::string::npos ? std::string() : s.substr(at + 1, s.find('\n', at + 1) - at - 1);
    };
    const std::string minmax = first_pattern();
    EXPECT_NE(minmax.find(" 0.75 "), std::string::npos) << minmax;
    EXPECT_NE(minmax.find("\xE2\x86\x92 1 0 0"), std::string::npos) << minmax;
    c.set_scaling(tablescaling::symmetric);
    const std::string symmetric = first_pattern();
    EXPECT_NE(symmetric.find(" 0.5 "), std::string::npos) << symmetric;
    EXPECT_NE(symmetric.find(" -"), std::string::npos) << symmetric;
    c.set_scaling(tablescaling::standard);
    EXPECT_NE(first_pattern(), minmax);
    EXPECT_NE(first_pattern(), symmetric);
}

// Reading again with other options: a header taken as data is a row of
// words, which the importer refuses by its line; the roles of the same
// columns stay as chosen.
TEST_F(importchoicestest, ReadingAgainKeepsTheRolesOfTheSameColumns)
{
    importchoices c = iris();
    c.set_role(0, role::ignored);
    c.set_reading(csvoptions{0, decltype(csvoptions{}.header)::no});
    ASSERT_NE(c.table(), nullptr);
    EXPECT_EQ(c.table()->names.front(), "column 1");
    EXPECT_EQ(c.roles().front(), role::ignored);
    EXPECT_FALSE(c.ok());
    EXPECT_NE(c.summary().find("line 1"), std::string::npos) << c.summary();
    c.set_drop_bad_rows(true);
    EXPECT_TRUE(c.ok()) << c.summary();
    EXPECT_EQ(c.result().dropped, 1);

    // Semicolons split nothing: one column, which is then the target alone.
    c.set_reading(csvoptions{';', decltype(csvoptions{}.header)::found});
    ASSERT_NE(c.table(), nullptr) << c.read_error();
    EXPECT_EQ(c.roles(), std::vector<role>{role::target});
    EXPECT_FALSE(c.ok());
}

TEST_F(importchoicestest, WritesBothFilesOrNeither)
{
    importchoices c = iris();
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.write(), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(path("iris.dat")));
    EXPECT_TRUE(std::filesystem::is_regular_file(path("iris-check.dat")));
    EXPECT_EQ(contents("iris.dat").substr(0, 10), "iris.csv\r\n");

    // The same name for both is refused before anything is written.
    c.training_file = c.check_file = path("both.dat");
    EXPECT_EQ(c.write(), "The training file and the check file must be two files.");
    c.check_file = path("other.dat");
    c.training_file.clear();
    EXPECT_EQ(c.write(), "Give the training file a name.");
    EXPECT_FALSE(std::filesystem::exists(path("both.dat")));
    EXPECT_FALSE(std::filesystem::exists(path("other.dat")));
}

TEST_F(importchoicestest, ABadTableIsToldByLineAndColumnAndWritesNothing)
{
    importchoices c(put("bad.csv", iris_bad_csv));
    EXPECT_FALSE(c.ok());
    EXPECT_NE(c.summary().find("line 5"), std::string::npos) << c.summary();
    EXPECT_NE(c.summary().find("sepal_width"), std::string::npos) << c.summary();
    EXPECT_EQ(c.summary().find("Cannot import: "), 0u);
    EXPECT_FALSE(c.write().empty());
    EXPECT_FALSE(std::filesystem::exists(path("bad.dat")));
    EXPECT_FALSE(std::filesystem::exists(path("bad-check.dat")));

    const importchoices missing(path("missing.csv"));
    EXPECT_EQ(missing.table(), nullptr);
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.summary().find("missing.csv"), std::string::npos) << missing.summary();
    EXPECT_TRUE(missing.roles().empty());
}

} // namespace
