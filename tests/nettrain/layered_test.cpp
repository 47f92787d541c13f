// Deeper networks through nettrain: a shape of 1 to 8 hidden layers and a
// transfer function per layer reach the network built, or are told in one
// line; a layered network trains, saves, reads back and runs, on patterns and
// on a table's raw rows; one hidden layer of the three-layer functions writes
// the very bytes it always wrote.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "backprop/startup.hpp"
#include "core/transfer.hpp"
#include "nettrain/runnettrain.hpp"
#include "networkfiles/networkfile.hpp"
#include "support/flowerstable.hpp"

using namespace nettest;

namespace {

// XOR as two classes, one-of-N: a data file for shapes of two outputs.
const std::string xor_classes = "Exclusive-or as two classes\n"
                                "4 0.5 0.8 1.0 0.1 2000\n"
                                "0 0 1 0\n"
                                "0 1 0 1\n"
                                "1 0 0 1\n"
                                "1 1 1 0\n";

std::vector<double> numbers_of(const std::string& line)
{
    std::vector<double> numbers;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        double x = 0.0;
        std::from_chars(word.data(), word.data() + word.size(), x);
        numbers.push_back(x);
    }
    return numbers;
}

// A folder with both data files and a network file that is not one.
class LayeredFolder {
protected:
    LayeredFolder()
    {
        writefile(dir / "xor.dat", example("xor.dat"));
        writefile(dir / "xor2.dat", xor_classes);
        writefile(dir / "net.ann", example("xor.dat"));
    }

    int files() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++n;
        return n;
    }

    folder dir;
};

// ---- Shapes and transfer lists that build a network ----

struct buildcase {
    const char* name;
    const char* arguments;              // after "train", before the saving options
    std::vector<std::int16_t> sizes;    // the network's layers, input first
    std::vector<std::uint8_t> signals;  // a transfer number per layer after the input
    bool layered;                       // a layered network, not the three-layer one
};

void PrintTo(const buildcase& c, std::ostream* os) { *os << c.name; }

class NettrainBuilds : public LayeredFolder, public testing::TestWithParam<buildcase> {
protected:
    static void SetUpTestSuite() { init_toolkit(); }
};

TEST_P(NettrainBuilds, TheShapeAndTransferFunctionsReachTheSavedNetwork)
{
    const buildcase& c = GetParam();
    const result r =
        dir.run(std::string("train ") + c.arguments + " --seed 1 --max-epochs 0 --save n.ann");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    networkfile_read read = read_network_file((dir / "n.ann").string(), network_kinds::with_layered);
    EXPECT_EQ(read.layered != nullptr, c.layered) << read.reason;
    const std::unique_ptr<feedforward> net = read.take();
    ASSERT_TRUE(net) << read.reason;
    ASSERT_EQ(net->layer_count(), static_cast<int>(c.sizes.size()));
    for (std::size_t l = 0; l < c.sizes.size(); ++l) {
        const int layer = static_cast<int>(l);
        EXPECT_EQ(net->layer_size(layer), c.sizes[l]) << "layer " << l;
        if (l > 0) {
            EXPECT_EQ(net->layer_signal(layer), c.signals[l - 1]) << "layer " << l;
        }
    }
}

const buildcase buildcases[] = {
    {"OneHiddenLayerAsEver", "2-2-1 xor.dat", {2, 2, 1}, {sigmoid_signal, linear_signal}, false},
    {"OneHiddenLayerOfTwoNames", "2-3-1 xor.dat --transfer tanh,sigmoid", {2, 3, 1},
     {tanh_signal, sigmoid_signal}, false},
    {"OneHiddenLayerOfAThreeLayerFunction", "2-3-1 xor.dat --transfer gaussian,arctangent",
     {2, 3, 1}, {gaussian_signal, arctangent_signal}, false},
    {"OneHiddenReluLayerIsLayered", "2-4-1 xor.dat --transfer relu,linear", {2, 4, 1},
     {relu_signal, linear_signal}, true},
    {"TwoHiddenLayersByDefault", "2-8-8-1 xor.dat", {2, 8, 8, 1},
     {sigmoid_signal, sigmoid_signal, linear_signal}, true},
    {"ANamePerLayer", "2-8-8-1 xor.dat --transfer relu,leakyrelu,sigmoid", {2, 8, 8, 1},
     {relu_signal, leakyrelu_signal, sigmoid_signal}, true},
    {"TwoNamesForThreeHiddenLayers", "2-5-4-3-1 xor.dat --transfer tanh,sigmoid", {2, 5, 4, 3, 1},
     {tanh_signal, tanh_signal, tanh_signal, sigmoid_signal}, true},
    {"EightHiddenLayers", "2-3-3-3-3-3-3-3-3-1 xor.dat", {2, 3, 3, 3, 3, 3, 3, 3, 3, 1},
     {5, 5, 5, 5, 5, 5, 5, 5, 0}, true},
    {"SoftmaxSwitch", "2-6-6-2 xor2.dat --softmax", {2, 6, 6, 2},
     {sigmoid_signal, sigmoid_signal, softmax_signal}, true},
    {"SoftmaxSwitchWithTwoNames", "2-6-6-2 xor2.dat --softmax --transfer relu,softmax",
     {2, 6, 6, 2}, {relu_signal, relu_signal, softmax_signal}, true},
    {"SoftmaxNamedAfterOneHiddenLayer", "2-6-2 xor2.dat --transfer leakyrelu,softmax", {2, 6, 2},
     {leakyrelu_signal, softmax_signal}, true},
    {"LargestLayers", "2-999-999-2 xor2.dat --transfer tanh,tanh,linear", {2, 999, 999, 2},
     {tanh_signal, tanh_signal, linear_signal}, true},
};

INSTANTIATE_TEST_SUITE_P(Table, NettrainBuilds, testing::ValuesIn(buildcases),
                         [](const testing::TestParamInfo<buildcase>& info) {
                             return info.param.name;
                         });

// ---- Shapes and transfer lists told wrong ----

struct wrongcase {
    const char* name;
    const char* arguments;
    const char* what; // the usage line's message
};

void PrintTo(const wrongcase& c, std::ostream* os) { *os << c.name; }

class NettrainWrongShape : public LayeredFolder, public testing::TestWithParam<wrongcase> {};

TEST_P(NettrainWrongShape, IsToldInOneLineWithCodeTwoAndWritesNothing)
{
    const wrongcase& c = GetParam();
    const result r = dir.run(c.arguments);
    EXPECT_EQ(r.exitcode, 2);
    EXPECT_EQ(r.err, std::string("nettrain: ") + c.what + " (nettrain --help lists the options)\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(files(), 3 + 1) << "a file was written"; // and .rc
}

const wrongcase wrongcases[] = {
    {"NoHiddenLayer", "train 2-1 xor.dat", "a network has 1 to 8 hidden layers, so '2-1' is no network shape"},
    {"NineHiddenLayers", "train 2-3-3-3-3-3-3-3-3-3-1 xor.dat",
     "a network has 1 to 8 hidden layers, so '2-3-3-3-3-3-3-3-3-3-1' is no network shape"},
    {"ADeepLayerEmpty", "train 2-8-0-1 xor.dat",
     "a layer holds 1 to 999 neurons, so '2-8-0-1' is no network shape"},
    {"ADeepLayerPastTheLargest", "train 2-8-8-1000 xor.dat",
     "a layer holds 1 to 999 neurons, so '2-8-8-1000' is no network shape"},
    {"TransferListTooShort", "train 2-8-8-1 xor.dat --transfer relu",
     "--transfer needs 3 names (one per layer after the input) or two (HIDDEN,OUTPUT) for "
     "'2-8-8-1', not 'relu'"},
    {"TransferListTooLong", "train 2-8-8-1 xor.dat --transfer relu,relu,relu,sigmoid",
     "--transfer needs 3 names (one per layer after the input) or two (HIDDEN,OUTPUT) for "
     "'2-8-8-1', not 'relu,relu,relu,sigmoid'"},
    {"TransferNameEmpty", "train 2-8-8-1 xor.dat --transfer relu,,sigmoid",
     "--transfer knows linear, arctangent, tanh, halfsine, step, sigmoid, gaussian, one, zero, "
     "relu, leakyrelu and softmax, not '' (in 'relu,,sigmoid')"},
    {"TransferNameInCapitals", "train 2-8-8-1 xor.dat --transfer relu,ReLU,sigmoid",
     "--transfer knows linear, arctangent, tanh, halfsine, step, sigmoid, gaussian, one, zero, "
     "relu, leakyrelu and softmax, not 'ReLU' (in 'relu,ReLU,sigmoid')"},
    {"SoftmaxInTheSecondHiddenLayer", "train 2-8-8-2 xor2.dat --transfer relu,softmax,sigmoid",
     "--transfer gives softmax to hidden layer 2, but softmax is for the output layer only"},
    {"SoftmaxForEveryHiddenLayer", "train 2-8-8-2 xor2.dat --transfer softmax,softmax",
     "--transfer gives softmax to hidden layer 1, but softmax is for the output layer only"},
    {"SoftmaxOfOneOutputSwitched", "train 2-4-1 xor.dat --softmax",
     "a softmax output layer needs 2 or more outputs, so not '2-4-1'"},
    {"SoftmaxOfOneOutputNamed", "train 2-4-4-1 xor.dat --transfer tanh,tanh,softmax",
     "a softmax output layer needs 2 or more outputs, so not '2-4-4-1'"},
    {"SoftmaxAgainstTheTransferList", "train 2-4-2 xor2.dat --softmax --transfer tanh,sigmoid",
     "--softmax and --transfer give the output layer two functions (softmax and sigmoid): give "
     "one"},
    {"SoftmaxOfASavedNetwork", "train net.ann xor.dat --softmax",
     "--softmax is for a network built from a shape, not for net.ann"},
    {"SoftmaxWithAValue", "train 2-4-2 xor2.dat --softmax=yes", "--softmax takes no value"},
    {"SoftmaxInRun", "run net.ann xor.dat --softmax", "--softmax is not an option of run"},
};

INSTANTIATE_TEST_SUITE_P(Table, NettrainWrongShape, testing::ValuesIn(wrongcases),
                         [](const testing::TestParamInfo<wrongcase>& info) {
                             return info.param.name;
                         });

// ---- A layered network through train, save, read and run ----

class NettrainLayered : public LayeredFolder, public testing::Test {
protected:
    static void SetUpTestSuite() { init_toolkit(); }

    result ok(const std::string& arguments) { return dir.run_ok(arguments); }

    std::unique_ptr<layerednet> layered(const char* name)
    {
        networkfile_read read = read_network_file((dir / name).string(), network_kinds::with_layered);
        EXPECT_TRUE(read.layered) << name << ": " << read.reason;
        return std::move(read.layered);
    }
};

// Run prints the answers the saved network gives here, its log and CSV come
// from the same answers, and a network read back trains on with its own rate
// and momentum into a network of the same layers.
TEST_F(NettrainLayered, TrainsSavesReadsBackAndRuns)
{
    const result trained =
        ok("train 2-6-5-2 xor2.dat --seed 3 --transfer relu,leakyrelu,softmax --rate 0.1 "
           "--momentum 0.7 --max-epochs 3000 --log a.log --save a.ann");
    EXPECT_NE(trained.out.find("\nClassified right: 4 of 4 (100.0%).\n"), std::string::npos)
        << trained.out;
    EXPECT_NE(readfile(dir / "a.log").find("Final Weights"), std::string::npos);
    // The same seed gives the same bytes, as for a three-layer network.
    ok("train 2-6-5-2 xor2.dat --seed 3 --transfer relu,leakyrelu,softmax --rate 0.1 "
       "--momentum 0.7 --max-epochs 3000 --log b.log --save b.ann");
    EXPECT_EQ(readfile(dir / "a.log"), readfile(dir / "b.log"));
    EXPECT_EQ(readfile(dir / "a.ann"), readfile(dir / "b.ann"));

    const std::unique_ptr<layerednet> net = layered("a.ann");
    ASSERT_TRUE(net);
    EXPECT_EQ(net->layers(), 4);
    EXPECT_EQ(net->learnrate, 0.1);
    EXPECT_EQ(net->momentum, 0.7);

    const result printed = ok("run a.ann xor2.dat");
    const std::vector<std::string> lines = lines_of(printed.out);
    ASSERT_EQ(lines.size(), 4u) << printed.out;
    const double inputs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    dynavec input(2);
    for (std::size_t k = 0; k < 4; ++k) {
        input.put(1, inputs[k][0]);
        input.put(2, inputs[k][1]);
        net->run(input);
        const std::vector<double> shown = numbers_of(lines[k]);
        ASSERT_EQ(shown.size(), 2u) << lines[k];
        EXPECT_EQ(shown[0], net->output_value(0)) << lines[k];
        EXPECT_EQ(shown[1], net->output_value(1)) << lines[k];
    }

    const result quiet = ok("run a.ann xor2.dat --log r.log --csv r.csv");
    EXPECT_EQ(quiet.out.rfind("Answers to 4 patterns: summed error ", 0), 0u) << quiet.out;
    EXPECT_NE(quiet.out.find("Classified right: 4 of 4 (100.0%)."), std::string::npos);
    EXPECT_NE(readfile(dir / "r.log").find("Run Complete"), std::string::npos);
    const std::vector<std::string> csv = lines_of(readfile(dir / "r.csv"));
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[0].rfind("input_1,input_2,desired_1,desired_2,output_1,output_2,", 0), 0u)
        << csv[0];

    ok("train a.ann xor2.dat --max-epochs 5 --save c.ann");
    const std::unique_ptr<layerednet> more = layered("c.ann");
    ASSERT_TRUE(more);
    ASSERT_EQ(more->layers(), 4);
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(more->size(l), net->size(l));
        EXPECT_EQ(more->signal(l), net->signal(l));
    }
    EXPECT_EQ(more->learnrate, 0.1);
    EXPECT_NE(readfile(dir / "c.ann"), readfile(dir / "a.ann")) << "five epochs learnt nothing";
}

// A layered network trained on an imported table keeps the encoding and
// answers the table's raw rows by class name.
TEST_F(NettrainLayered, AnswersATablesRawRows)
{
    writefile(dir / "flowers.csv", flowers_table);
    ok("import flowers.csv flowers.dat --target species");
    ok("train 5-4-4-2 flowers.dat --seed 2 --softmax --transfer relu,relu,softmax --rate 0.1 "
       "--max-epochs 500 --save f.ann");
    const std::unique_ptr<layerednet> net = layered("f.ann");
    ASSERT_TRUE(net);
    EXPECT_EQ(net->signal(3), softmax_signal);
    const result answered = ok("run f.ann flowers.csv");
    EXPECT_EQ(answered.out, "setosa\nsetosa\nversicolor\nversicolor\nsetosa\nversicolor\n");
}

// ---- One hidden layer: the bytes of ever ----

// FNV-1a over the files in turn.
std::uint64_t fingerprint(const std::vector<std::string>& texts)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const std::string& text : texts)
        for (const char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ULL;
        }
    return h;
}

struct evercase {
    const char* name;
    const char* train;         // saves a.ann, logs a.log, writes the curve a.csv
    std::uint64_t fingerprint; // of standard output, the log, the network and the curve
};

void PrintTo(const evercase& c, std::ostream* os) { *os << c.name; }

class NettrainAsEver : public LayeredFolder, public testing::TestWithParam<evercase> {
protected:
    // The test reads the saved network itself.
    static void SetUpTestSuite() { init_toolkit(); }
};

// The fingerprints were taken from the nettrain of three-layer shapes alone,
// before it built networks of any depth, on the same commands.
TEST_P(NettrainAsEver, OneHiddenLayerWritesTheBytesItAlwaysWrote)
{
    const evercase& c = GetParam();
    const result r = dir.run(std::string("train ") + c.train +
                             " --log a.log --save a.ann --curve a.csv");
    ASSERT_EQ(r.exitcode, 0) << r.err;
    EXPECT_EQ(fingerprint({r.out, readfile(dir / "a.log"), readfile(dir / "a.ann"),
                           readfile(dir / "a.csv")}),
              c.fingerprint)
        << r.out;
    // And the three-layer reader still takes the network.
    EXPECT_TRUE(read_network_file((dir / "a.ann").string()).network);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NettrainAsEver,
    testing::Values(evercase{"Defaults", "2-2-1 xor.dat --seed 1", 0xf9759aeb269a115aULL},
                    evercase{"TransferFunctionsGiven",
                             "2-3-1 xor.dat --seed 7 --transfer tanh,sigmoid --max-epochs 300",
                             0x6702a43d65392338ULL}),
    [](const testing::TestParamInfo<evercase>& info) { return info.param.name; });

} // namespace
