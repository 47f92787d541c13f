/*
 * Checks network files that carry a table encoding ahead of the network: a type number, the
 * encoding's columns with their roles, scaling rules, figures, names and words, then the network
 * record. fullencoding and smallencoding build encodings, encodedfile assembles the expected bytes
 * in memory and readbytes parses bytes without a file. The tests cover the round trip, the exact
 * bytes of the small encoding, files without an encoding, a table of patched files each refused
 * with its own reason, every truncation and every single-byte change, encodings refused when
 * writing, and the scaling rules themselves.
 */
#include "networkfiles/networkfile.hpp"
#include "networkfiles/networkfiletest.hpp"
#include "stream/typenumbers.hpp"

namespace {

using encodednettest = networkfiletest;

const std::string damaged = "the file holds a damaged network: ";

encodedcolumn column(std::string name, encodedcolumn::role use, std::vector<std::string> words,
                     columnscaling::kind rule = columnscaling::kind::none, double a = 0,
                     double b = 0)
{
    // With the defaults the column has no scaling and figures 0 and 0.
    return {std::move(name), use, std::move(words), {rule, a, b}};
}

using role = encodedcolumn::role;
using kind = columnscaling::kind;

// Words in both roles, an ignored column, every scaling rule, figures that
// do not print short, and names that are not plain ASCII: 1 + 3 + 1 + 1 + 1
// inputs, 2 + 1 outputs.
tableencoding fullencoding()
{
    // Seven inputs, because the feature with three words gives one input per word and the ignored
    // column gives none; three outputs, two for the target's two words and one for price. The
    // shape must match trainednet(7, 4, 3) below.
    tableencoding e;
    e.columns = {
        column("sepal length", role::feature, {}, kind::minmax, 4.3, 7.9),
        column("Farbe grün", role::feature, {"red", "green", "dark blue"}),
        column("id", role::ignored, {}),
        column("x", role::feature, {}, kind::symmetric, -0.1, 1e-300),
        column("y", role::feature, {}, kind::standard, 5.843333333333334, 0.8280661279778629),
        column("z", role::feature, {}, kind::none, 0, 0),
        column("species", role::target, {"setosa", "versicolor"}),
        column("price", role::target, {}, kind::minmax, -12.5, 1234567.125),
    };
    return e;
}

// The smallest encoding, one number feature and one word target, whose
// bytes are written out below.
tableencoding smallencoding()
{
    // One input and two outputs, matching the 1-1-2 networks of the tests that use it.
    tableencoding e;
    e.columns = {column("a", role::feature, {}, kind::minmax, 0, 2),
                 column("b", role::target, {"x", "y"})};
    return e;
}

// Offsets: 0 type, 2 version, 4 columns, 6 role, 7 rule, 8 a, 16 b, 24 name,
// 27 words, then column 2 from 29.
const char* const smallencodingbytes = "922C 0100 0200"
                                       "00 01 0000000000000000 0000000000000040 0100 61 0000"
                                       "01 00 0000000000000000 0000000000000000 0100 62"
                                       "0200 0100 78 0100 79";

bytevector encodedfile(const backpropnet& net, const tableencoding& e)
{
    // What write_network_file is expected to give with an encoding: the encoded type number, the
    // encoding, then the network written as an object.
    memstream s;
    s.put_i16(encodednet_number);
    store_encoding(s, e);
    s.writeobject(&net);
    return s.bytes();
}

networkfile_read readbytes(const bytevector& bytes)
{
    memstream s(bytes);
    return read_network(s);
}

TEST_F(encodednettest, RoundTripKeepsTheEncodingAndTheNetwork)
{
    const tableencoding e = fullencoding();
    // The counts worked out in fullencoding; the network is shaped to match them.
    ASSERT_EQ(e.inputs(), 7);
    ASSERT_EQ(e.outputs(), 3);
    const auto net = trainednet(7, 4, 3);
    ASSERT_TRUE(write_network_file(dir / "net.ann", *net, &e).ok);

    const networkfile_read r = read_network_file(dir / "net.ann");
    ASSERT_NE(r.network, nullptr) << r.reason;
    ASSERT_TRUE(r.encoding.has_value());
    EXPECT_EQ(*r.encoding, e); // doubles compared exactly
    // The network record read back is the one written.
    EXPECT_EQ(recordof(*r.network), recordof(*net));
    // The file is the encoded record: its number, the encoding, the network.
    EXPECT_EQ(readfile(dir / "net.ann"), encodedfile(*net, e));
}

TEST_F(encodednettest, SmallEncodingHasTheseBytes)
{
    const backpropnet net(1, 1, 2, 0.5, 0.9);
    const tableencoding e = smallencoding();
    ASSERT_TRUE(write_network_file(dir / "net.ann", net, &e).ok);
    // The small encoding's 58 bytes come first, then the plain network record unchanged.
    EXPECT_EQ(readfile(dir / "net.ann"), concat({hexbytes(smallencodingbytes), recordof(net)}));
}

TEST_F(encodednettest, WithoutAnEncodingTheFileIsTheNetworkRecordAlone)
{
    const auto net = trainednet(3, 2, 2);
    ASSERT_TRUE(write_network_file(dir / "old.ann", *net).ok);
    // Leaving out the encoding or passing nullptr both write the network record alone, which reads
    // back with no encoding.
    ASSERT_TRUE(write_network_file(dir / "none.ann", *net, nullptr).ok);
    EXPECT_EQ(readfile(dir / "old.ann"), recordof(*net));
    EXPECT_EQ(readfile(dir / "none.ann"), recordof(*net));
    const networkfile_read r = read_network_file(dir / "none.ann");
    ASSERT_NE(r.network, nullptr);
    EXPECT_FALSE(r.encoding.has_value());
}

struct encodingpatch {
    const char* name;
    std::size_t offset;
    const char* hex;
    std::string reason;
};

// Lets googletest print a case by its name in failure messages.
void PrintTo(const encodingpatch& c, std::ostream* os) { *os << c.name; }

class damagedencodingtest : public networkfiletest,
                            public ::testing::WithParamInterface<encodingpatch> {};

TEST_P(damagedencodingtest, IsRefusedWithItsReasonAndNoNetwork)
{
    const encodingpatch& c = GetParam();
    // Every case patches the same sound file, so only the patched bytes differ from one that
    // reads.
    bytevector bytes = concat({hexbytes(smallencodingbytes), recordof(backpropnet(1, 1, 2, 0.5, 0.9))});
    const bytevector patch = hexbytes(c.hex);
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    writefile(dir / "net.ann", bytes);
    const networkfile_read r = read_network_file(dir / "net.ann");
    // A refusal gives neither a network nor an encoding, only the reason.
    EXPECT_EQ(r.network, nullptr);
    EXPECT_FALSE(r.encoding.has_value());
    EXPECT_EQ(r.reason, c.reason);
}

// Offsets in the small file: column 2 begins at 29 with its role, its name's length is at 47, its
// word count at 50, its first word's length at 52, and the network record starts at 58, right
// after the last word. Turning column 2 into a feature gives 1 + 2 = 3 inputs and no outputs;
// turning column 1 into a target gives 1 + 2 = 3 outputs and no inputs.
const encodingpatch encodingpatches[] = {
    {"LayoutTwo", 2, "0200", damaged + "the table's encoding has layout 2, which this build does not know"},
    {"LayoutZero", 2, "0000", damaged + "the table's encoding has layout 0, which this build does not know"},
    {"ColumnsNegative", 4, "FFFF", damaged + "the table's encoding names -1 columns"},
    {"ColumnsAbsurd", 4, "FF7F", damaged + "the table's encoding names 32767 columns"},
    {"RoleThree", 6, "03", damaged + "column 1 of the table's encoding has an unknown role or scaling"},
    {"RuleFour", 7, "04", damaged + "column 1 of the table's encoding has an unknown role or scaling"},
    {"SecondColumnsRole", 29, "FF", damaged + "column 2 of the table's encoding has an unknown role or scaling"},
    {"FigureNotANumber", 8, "000000000000F87F",
     damaged + "column 1 of the table's encoding has a scaling figure that is not a number"},
    {"FigureInfinite", 16, "000000000000F0FF",
     damaged + "column 1 of the table's encoding has a scaling figure that is not a number"},
    {"NameNegative", 24, "FFFF", damaged + "a text of negative length in the table's encoding"},
    {"WordsNegative", 27, "FFFF", damaged + "column 1 of the table's encoding names -1 words"},
    {"WordsAbsurd", 27, "E803", damaged + "column 1 of the table's encoding names 1000 words"},
    {"WordNegative", 52, "00FF", damaged + "a text of negative length in the table's encoding"},
    // Read soundly, yet the target's words become inputs.
    {"TargetBecomesFeature", 29, "00", damaged + "the table's encoding gives 3 inputs and 0 outputs, the network has 1 and 2"},
    // The first column a target: no inputs at all.
    {"FeatureBecomesTarget", 6, "01", damaged + "the table's encoding gives 0 inputs and 3 outputs, the network has 1 and 2"},
    {"NetworkIsAVector", 58, "ED2C", "not a network file"},
    {"NoNetworkAfterIt", 58, "0000", "the file holds no network"},
    {"EncodedTwice", 58, "922C", "not a network file"},
};

// Names each instance after its case, so a failure shows which patch it was.
INSTANTIATE_TEST_SUITE_P(Refusals, damagedencodingtest, ::testing::ValuesIn(encodingpatches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(encodednettest, EveryCutOfAnEncodedFileEndsEarly)
{
    // The full encoding and a 7-4-3 network, so the cuts fall inside every kind of field, the
    // network record included.
    const bytevector bytes = encodedfile(*trainednet(7, 4, 3), fullencoding());
    // Every prefix, from 1 byte to one short of the whole, must be refused as ending early, never
    // with another reason or a partial network.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        const networkfile_read r =
            readbytes(bytevector(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(r.network, nullptr) << "cut at " << n;
        EXPECT_FALSE(r.encoding.has_value()) << "cut at " << n;
        EXPECT_EQ(r.reason, "the file ends early") << "cut at " << n;
    }
}

// Any single byte of the encoding changed is refused with a reason or read
// as an encoding that writes back to exactly the changed bytes.
TEST_F(encodednettest, EveryByteOfTheEncodingChangedIsReadSafely)
{
    const auto net = trainednet(7, 4, 3);
    const bytevector bytes = encodedfile(*net, fullencoding());
    // The encoding is everything before the network record, whose size recordof gives.
    const std::size_t encodingend = bytes.size() - recordof(*net).size();
    int accepted = 0;
    for (std::size_t k = 0; k < encodingend; ++k) {
        for (std::uint8_t x : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
            bytevector changed = bytes;
            changed[k] = x;
            const networkfile_read r = readbytes(changed);
            // Refused: there must be a reason and no half-read encoding.
            if (r.network == nullptr) {
                EXPECT_NE(r.reason, "") << k;
                EXPECT_FALSE(r.encoding.has_value()) << k;
                continue;
            }
            ++accepted;
            ASSERT_TRUE(r.encoding.has_value()) << k;
            // Accepted: writing the result back must give exactly the changed bytes, so nothing
            // accepted is read differently from what it holds.
            EXPECT_EQ(encodedfile(*r.network, *r.encoding), changed) << "byte " << k << " := " << int{x};
        }
    }
    // Figures and the letters of names and words change freely.
    EXPECT_GT(accepted, 200);
}

TEST_F(encodednettest, EncodingsThatCannotBeReadBackAreNotWritten)
{
    const backpropnet net(1, 1, 2, 0.5, 0.9);
    tableencoding wide = smallencoding();
    // 32000 ignored columns ahead of the two: 32002 in all.
    wide.columns.insert(wide.columns.begin(), 32000, column("unused", role::ignored, {}));
    tableencoding wordy = smallencoding();
    // 1000 words, the count the reader refuses in WordsAbsurd.
    for (int k = 0; k < 1000; ++k)
        wordy.columns[0].words.push_back(std::to_string(k) + "w");
    tableencoding nan = smallencoding();
    nan.columns[0].scaling.b = std::numeric_limits<double>::quiet_NaN();
    // Sound by itself, but its 7 inputs and 3 outputs do not fit the 1-1-2 network.
    const tableencoding other = fullencoding();

    const struct {
        const char* name;
        const tableencoding* encoding;
        const char* reason;
    } cases[] = {
        {"wide", &wide, "the table's encoding names 32002 columns, more than a network file holds"},
        {"wordy", &wordy, "column 1 of the table's encoding names 1000 words, more than a network file holds"},
        {"nan", &nan, "column 1 of the table's encoding has a scaling figure that is not a number"},
        {"other sizes", &other, "the table's encoding gives 7 inputs and 3 outputs, the network has 1 and 2"},
    };
    // An existing one-byte file; each refused write must leave it as it was.
    writefile(dir / "net.ann", hexbytes("00"));
    for (const auto& c : cases) {
        const networkfile_result r = write_network_file(dir / "net.ann", net, c.encoding);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.reason, std::string("the network cannot be written: ") + c.reason) << c.name;
        EXPECT_EQ(readfile(dir / "net.ann"), hexbytes("00")) << c.name;
    }
}

TEST(scalingrule, ScalesAndScalesBackByItsRule)
{
    // minmax maps a to b onto 0 to 1: (4 - 2) / (10 - 2) = 0.25; symmetric onto -1 to 1: 2 × 0.25
    // - 1 = -0.5; standard subtracts a and divides by b: (4 - 2) / 4 = 0.5; none returns x.
    // unscale must undo each.
    const struct {
        columnscaling s;
        double x, scaled;
    } cases[] = {
        {{kind::none, 3, 9}, 5, 5},
        {{kind::minmax, 2, 10}, 4, 0.25},
        {{kind::symmetric, 2, 10}, 4, -0.5},
        {{kind::standard, 2, 4}, 4, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.s.scale(c.x), c.scaled) << int(c.s.rule);
        EXPECT_DOUBLE_EQ(c.s.unscale(c.scaled), c.x) << int(c.s.rule);
    }
    // No span: everything scales to 0.
    EXPECT_EQ((columnscaling{kind::minmax, 3, 3}.scale(7)), 0.0);
    // A standard scaling with b = 0 likewise scales everything to 0.
    EXPECT_EQ((columnscaling{kind::standard, 3, 0}.scale(7)), 0.0);
}

} // namespace
