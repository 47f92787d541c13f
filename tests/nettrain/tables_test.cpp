// A network trained on an imported table carries the table's encoding in its
// file and answers the table's raw rows, in a process of its own, exactly as
// it answers the encoded patterns; a network without one refuses a table.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include "backprop/startup.hpp"
#include "nettrain/runnettrain.hpp"
#include "networkfiles/networkfile.hpp"
#include "support/flowerstable.hpp"
#include "tables/csvtable.hpp"
#include "tables/importfiles.hpp"
#include "tables/rawrows.hpp"
#include "tables/tableanswers.hpp"
#include "tables/tableimport.hpp"

using namespace nettest;

namespace {

const std::string flowers = flowers_table;
// A number target.
const std::string prices = "rooms,area,price\n"
                           "2,50,100000\n"
                           "3,75,160000\n"
                           "4,90,210000\n"
                           "1,30,70000\n"
                           "5,120,260000\n";

std::vector<std::string> lines_without_cr(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');)
        fields.push_back(f);
    return fields;
}

double number_of(const std::string& text)
{
    double x = 0;
    std::from_chars(text.data(), text.data() + text.size(), x);
    return x;
}

class NettrainTables : public testing::Test {
protected:
    static void SetUpTestSuite() { init_toolkit(); }

    result ok(const std::string& arguments) { return dir.run_ok(arguments); }

    // The table written as `name`.csv and imported into `name`.dat; its encoding.
    tableencoding import(const std::string& name, const std::string& table)
    {
        writefile(dir / (name + ".csv"), table);
        const csvread read = parse_csv(table, name + ".csv", csvoptions{});
        EXPECT_TRUE(read.table) << read.error;
        const importresult imported = import_table(*read.table, importoptions{});
        EXPECT_TRUE(imported.ok) << imported.error;
        EXPECT_EQ(write_import((dir / (name + ".csv")).string(), imported,
                               (dir / (name + ".dat")).string(), "", name),
                  "");
        return imported.encoding;
    }

    folder dir;
};

// The whole path: import, train and save in one process, then run the raw
// rows in two more; every answer is the class the network's outputs to the
// encoded patterns choose, and the outputs are those very numbers.
TEST_F(NettrainTables, ASavedNetworkAnswersRawRowsInANewProcessAsItAnswersThePatterns)
{
    const tableencoding e = import("flowers", flowers);
    ASSERT_EQ(e.inputs(), 5); // length, width, three colours
    ASSERT_EQ(e.outputs(), 2);
    ok("train 5-3-2 flowers.dat --seed 3 --max-epochs 300 --save net.ann");
    const networkfile_read saved = read_network_file((dir / "net.ann").string());
    ASSERT_TRUE(saved.network) << saved.reason;
    ASSERT_TRUE(saved.encoding);
    EXPECT_EQ(*saved.encoding, e);

    const result patterns = ok("run net.ann flowers.dat");
    const result first = ok("run net.ann flowers.csv");
    const result second = ok("run net.ann flowers.csv");
    EXPECT_EQ(first.out, second.out);
    const std::vector<std::string> outputs = lines_without_cr(patterns.out);
    const std::vector<std::string> answers = lines_without_cr(first.out);
    ASSERT_EQ(outputs.size(), 6u) << patterns.out;
    ASSERT_EQ(answers.size(), 6u) << first.out;
    for (std::size_t k = 0; k < 6; ++k) {
        std::istringstream in(outputs[k]);
        std::vector<double> out(2);
        in >> out[0] >> out[1];
        EXPECT_EQ(answers[k], out[0] >= out[1] ? "setosa" : "versicolor") << k;
        EXPECT_EQ(target_answers(e, out), std::vector<std::string>{answers[k]}) << k;
    }

    // The CSV holds the network's own outputs to the raw rows: the very
    // numbers it gives the encoded patterns.
    ok("run net.ann flowers.csv --csv answers.csv");
    const std::vector<std::string> csv = lines_without_cr(readfile(dir / "answers.csv"));
    ASSERT_EQ(csv.size(), 7u);
    EXPECT_EQ(csv[0], "input_1,input_2,input_3,input_4,input_5,desired_1,desired_2,output_1,"
                      "output_2,error,desired_class,chosen_class");
    for (std::size_t k = 0; k < 6; ++k) {
        const std::vector<std::string> f = fields_of(csv[k + 1]);
        ASSERT_EQ(f.size(), 12u) << csv[k + 1];
        std::istringstream in(outputs[k]);
        std::string o1, o2;
        in >> o1 >> o2;
        EXPECT_EQ(f[7], o1) << k;
        EXPECT_EQ(f[8], o2) << k;
        EXPECT_EQ(f[11], answers[k]) << k;
    }
}

// The features alone, as new rows come, encode as the whole rows do.
TEST_F(NettrainTables, RowsOfTheFeaturesAloneAreAnsweredAsWholeRows)
{
    import("flowers", flowers);
    ok("train 5-3-2 flowers.dat --seed 4 --max-epochs 200 --save net.ann");
    writefile(dir / "new.csv", "length,width,colour\n5.1,3.5,red\n6.7,3.1,blue\n");
    writefile(dir / "whole.csv", "length,width,colour,species\n5.1,3.5,red,setosa\n6.7,3.1,blue,versicolor\n");
    EXPECT_EQ(ok("run net.ann new.csv").out, ok("run net.ann whole.csv").out);
}

// A number target's answers come back in the table's units, in their own
// column, and the log keeps the network's own outputs.
TEST_F(NettrainTables, NumberTargetsAreAnsweredInTheTablesUnits)
{
    const tableencoding e = import("prices", prices);
    ASSERT_EQ(e.outputs(), 1);
    ok("train 2-3-1 prices.dat --seed 2 --max-epochs 500 --save net.ann");
    const result plain = ok("run net.ann prices.dat");
    const result table = ok("run net.ann prices.csv");
    ok("run net.ann prices.csv --csv answers.csv --log run.log");
    const std::vector<std::string> outputs = lines_without_cr(plain.out);
    const std::vector<std::string> answers = lines_without_cr(table.out);
    const std::vector<std::string> csv = lines_without_cr(readfile(dir / "answers.csv"));
    ASSERT_EQ(outputs.size(), 5u);
    ASSERT_EQ(answers.size(), 5u);
    ASSERT_EQ(csv.size(), 6u);
    EXPECT_EQ(csv[0], "input_1,input_2,desired_1,output_1,error,price (table units),"
                      "price desired (table units)");
    const columnscaling& scaling = e.columns[2].scaling;
    const std::vector<std::string> table_prices = {"100000", "160000", "210000", "70000", "260000"};
    for (std::size_t k = 0; k < 5; ++k) {
        const double scaled_back = scaling.unscale(number_of(outputs[k]));
        EXPECT_EQ(number_of(answers[k]), scaled_back) << answers[k];
        const std::vector<std::string> f = fields_of(csv[k + 1]);
        ASSERT_EQ(f.size(), 7u) << csv[k + 1];
        EXPECT_EQ(f[3], outputs[k]);
        EXPECT_EQ(number_of(f[5]), scaled_back);
        // The desired value went through the pattern file's 4 decimals.
        EXPECT_NEAR(number_of(f[6]), number_of(table_prices[k]), 0.00005 * (scaling.b - scaling.a))
            << f[6];
        // The log shows the network's outputs (0..1), never a price.
        EXPECT_GE(number_of(f[3]), -1.0);
        EXPECT_LE(number_of(f[3]), 2.0);
    }
    const std::string log = readfile(dir / "run.log");
    EXPECT_EQ(log.rfind("\r\n  ------ Run Start ------\r\n\r\nDATA MATRIX\r\n", 0), 0u);
    EXPECT_EQ(log.find("100000"), std::string::npos);
}

// The encoding changes the network file, nothing else: the log, the curve
// and the printed summary are those of the same patterns without it, and the
// file is the encoding's record around the very same network.
TEST_F(NettrainTables, TheEncodingChangesOnlyTheNetworkFile)
{
    const tableencoding e = import("flowers", flowers);
    std::vector<std::string> lines = lines_without_cr(readfile(dir / "flowers.dat"));
    const std::size_t cut = lines[1].find(" scaling:");
    ASSERT_NE(cut, std::string::npos) << lines[1];
    lines[1].resize(cut);
    std::string bare;
    for (const std::string& l : lines)
        bare += l + "\r\n";
    writefile(dir / "bare.dat", bare);

    const result a = ok("train 5-3-2 flowers.dat --seed 9 --max-epochs 50 --log a.log --curve a.csv --save a.ann");
    const result b = ok("train 5-3-2 bare.dat --seed 9 --max-epochs 50 --log b.log --curve b.csv --save b.ann");
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(readfile(dir / "a.log"), readfile(dir / "b.log"));
    EXPECT_EQ(readfile(dir / "a.csv"), readfile(dir / "b.csv"));
    const networkfile_read plain = read_network_file((dir / "b.ann").string());
    ASSERT_TRUE(plain.network);
    EXPECT_FALSE(plain.encoding);
    ASSERT_TRUE(write_network_file((dir / "c.ann").string(), *plain.network, &e).ok);
    EXPECT_EQ(readfile(dir / "a.ann"), readfile(dir / "c.ann"));

    // Trained further on patterns without one, the network keeps its own.
    ok("train a.ann bare.dat --max-epochs 5 --save d.ann");
    const networkfile_read further = read_network_file((dir / "d.ann").string());
    ASSERT_TRUE(further.encoding);
    EXPECT_EQ(*further.encoding, e);
}

TEST_F(NettrainTables, TablesThatCannotBeAnsweredAreRefusedInOneLine)
{
    import("flowers", flowers);
    ok("train 5-3-2 flowers.dat --seed 1 --max-epochs 10 --save net.ann");
    // plain.ann: the same network without its encoding.
    const networkfile_read read = read_network_file((dir / "net.ann").string());
    ASSERT_TRUE(read.network);
    ASSERT_TRUE(write_network_file((dir / "plain.ann").string(), *read.network).ok);
    writefile(dir / "unknown.csv", "length,width,colour\n5.1,3.5,red\n6.0,3.0,purple\n");
    writefile(dir / "word.csv", "5.1,3.5,red\nwide,3.0,blue\n");

    const struct {
        const char* arguments;
        const char* start; // of the one line on standard error
    } cases[] = {
        {"run net.ann unknown.csv --log r.log", "nettrain: unknown.csv: line 3: "},
        {"run net.ann word.csv --log r.log", "nettrain: word.csv: line 2: "},
        {"run plain.ann flowers.csv --log r.log",
         "nettrain: flowers.csv: is a table, but the network carries no table encoding"},
    };
    for (const auto& c : cases) {
        const result r = dir.run(c.arguments);
        EXPECT_EQ(r.exitcode, 1) << c.arguments;
        EXPECT_EQ(r.err.rfind(c.start, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_FALSE(std::filesystem::exists(dir / "r.log")) << c.arguments;
    }
}

} // namespace
