/*
 * Tests the file form of layered networks, read through read_network_file or read_network with
 * network_kinds::with_layered and written through write_network_file. A small 1-1-1 network fixes
 * the exact bytes, and its record is patched, cut and lengthened to check that each kind of damage
 * gives its own reason and no network. Larger networks are shaken, trained, written and read back.
 * The copies are compared bit for bit, then trained further side by side to show that what is not
 * stored is rebuilt. A result carries at most one of network and layered, and has a reason only
 * when both are null.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "backprop/layerednet.hpp"
#include "networkfiles/networkfile.hpp"
#include "networkfiles/networkfiletest.hpp"
#include "stream/typenumbers.hpp"

namespace {

using layeredfiletest = networkfiletest;

// Prefix of the reasons for records that parse but hold values the reader refuses; a cut record
// has its own reason without it.
const std::string d = "the file holds a damaged network: ";

// Doubles are compared by bit pattern, so a NaN matches itself and 0.0 differs from -0.0, the
// opposite of what == would do.
std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Three layers of one neuron each, with parameters 0.5 and 0.25; its record is the one that the
// offsets above layeredpatches describe.
layerednet smallnet()
{
    const std::int16_t sizes[] = {1, 1, 1};
    const std::uint8_t signals[] = {tanh_signal, sigmoid_signal};
    return layerednet(sizes, signals, 0.5, 0.25);
}

// Input k (from 1) of pattern p is ((5p + 3k) mod 11) / 10 - 0.5, so it lies in -0.5..0.5; for p =
// 1 and k = 1 it is 8 / 10 - 0.5 = 0.3.
dynavec layeredinput(const layerednet& net, int p)
{
    dynavec v(net.ninput());
    for (std::int16_t k = 1; k <= net.ninput(); ++k)
        v.put(k, ((p * 5 + k * 3) % 11) / 10.0 - 0.5);
    return v;
}

// Target 0.9 when p + k is even and 0.1 otherwise, minus the last layer's current output, so it
// must come right after a run of the same pattern.
dynavec layerederror(const layerednet& net, int p)
{
    dynavec e(net.noutput());
    const auto out = net.outputs(net.layers() - 1);
    for (std::int16_t k = 1; k <= net.noutput(); ++k)
        e.put(k, ((p + k) % 2 == 0 ? 0.9 : 0.1) - out[static_cast<std::size_t>(k - 1)]);
    return e;
}

// Patterns cycle through p % 4 but are counted from first, so train(net, 0, 6) followed by
// train(net, 6, 8) feeds the same sequence as one call for 14 patterns would.
void train(layerednet& net, int first, int count)
{
    for (int p = first; p < first + count; ++p) {
        net.run(layeredinput(net, p % 4));
        net.learn(layerederror(net, p % 4));
    }
}

::testing::AssertionResult sameweights(const layerednet& a, const layerednet& b)
{
    // Compares shape, transfer numbers, parameters and every weight and lastchange element, and
    // reports the first difference; layer 0 is left out of the signal check.
    if (a.layers() != b.layers()) return ::testing::AssertionFailure() << "layer counts differ";
    for (int l = 0; l < a.layers(); ++l)
        if (a.size(l) != b.size(l) || (l > 0 && a.signal(l) != b.signal(l)))
            return ::testing::AssertionFailure() << "layer " << l << " differs";
    if (bits(a.learnrate) != bits(b.learnrate) || bits(a.momentum) != bits(b.momentum))
        return ::testing::AssertionFailure() << "parameters differ";
    // There are layers() - 1 gaps, and lastchange is indexed over the range of the weights.
    for (int g = 0; g + 1 < a.layers(); ++g)
        for (std::size_t i = 0; i < a.weights(g).size(); ++i)
            if (bits(a.weights(g)[i]) != bits(b.weights(g)[i]) ||
                bits(a.lastchange(g)[i]) != bits(b.lastchange(g)[i]))
                return ::testing::AssertionFailure() << "gap " << g << " element " << i;
    return ::testing::AssertionSuccess();
}

// Reads from memory, so damaged bytes reach the layered reader without the path checks that
// read_network_file adds.
networkfile_read readlayered(const bytevector& bytes)
{
    memstream s(bytes);
    return read_network(s, network_kinds::with_layered);
}

TEST_F(layeredfiletest, SmallNetworkHasTheseBytes)
{
    ASSERT_EQ(write_network_file(dir / "net.ann", smallnet()).ok, true);
    const std::string w = "7B14AE47E17A843F"; // 0.01
    const std::string z = "0000000000000000";
    // The fields sit at the offsets listed above layeredpatches; a network that has not been
    // shaken writes 0.01 and zero into its blocks.
    EXPECT_EQ(readfile(dir / "net.ann"),
              hexbytes("8B2C 0300 0100 0100 0100 02 05 000000000000E03F 000000000000D03F" + w + w +
                       z + z + w + w + z + z));
}

// Every transfer number a layer may carry, each in every position once.
class layeredroundtrip : public layeredfiletest,
                         public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(layeredroundtrip, KeepsEveryWeightAndTrainsOnAlike)
{
    // n runs from 0 to 11; the hidden layers get n % 11 and (n + 1) % 11, which never reach 11,
    // while the output layer gets n itself.
    const std::uint8_t n = GetParam();
    const std::int16_t sizes[] = {3, 4, 5, 2};
    // Softmax (11) is an output layer's alone.
    const std::uint8_t signals[] = {static_cast<std::uint8_t>(n % 11),
                                    static_cast<std::uint8_t>((n + 1) % 11), n};
    layerednet net(sizes, signals, 0.3, 0.8);
    // Shaking and six patterns of training give each weight and lastchange a value of its own, so
    // a swapped or dropped block would show.
    net.shake(0.5);
    train(net, 0, 6);

    ASSERT_TRUE(write_network_file(dir / "net.ann", net).ok);
    networkfile_read r = read_network_file(dir / "net.ann", network_kinds::with_layered);
    ASSERT_NE(r.layered, nullptr) << r.reason;
    // The layered network comes back in r.layered only, not also as a general network.
    EXPECT_EQ(r.network, nullptr);
    EXPECT_EQ(r.reason, "");
    EXPECT_TRUE(sameweights(net, *r.layered));
    // Writing the read network again reproduces the file, so reading and writing lose nothing and
    // reorder nothing.
    EXPECT_EQ(recordof(*r.layered), readfile(dir / "net.ann"));

    // What run sets again is not stored: the two go on to the same bits.
    train(net, 6, 8);
    train(*r.layered, 6, 8);
    EXPECT_TRUE(sameweights(net, *r.layered));
}

// Range leaves out its end, so n takes 0 to 11.
INSTANTIATE_TEST_SUITE_P(EveryTransferNumber, layeredroundtrip,
                         ::testing::Range<std::uint8_t>(0, 12));

TEST_F(layeredfiletest, ReadersThatDoNotAskForLayeredNetworksRefuseThem)
{
    ASSERT_TRUE(write_network_file(dir / "net.ann", smallnet()).ok);
    // Without with_layered the file is refused with a reason rather than read as some other kind.
    const networkfile_read r = read_network_file(dir / "net.ann");
    EXPECT_EQ(r.network, nullptr);
    EXPECT_EQ(r.layered, nullptr);
    EXPECT_EQ(r.reason, "the file holds a layered network, which cannot be used here");
}

TEST_F(layeredfiletest, ThreeLayerFilesReadAsEverWhenLayeredOnesAreAsked)
{
    // A three-layer backprop network still comes back in r.network with unchanged bytes when
    // with_layered is asked for.
    const auto net = trainednet(3, 4, 2);
    ASSERT_TRUE(write_network_file(dir / "bp.ann", *net).ok);
    const bytevector before = readfile(dir / "bp.ann");
    EXPECT_EQ(before, recordof(*net));
    const networkfile_read r = read_network_file(dir / "bp.ann", network_kinds::with_layered);
    ASSERT_NE(r.network, nullptr) << r.reason;
    EXPECT_EQ(r.layered, nullptr);
    EXPECT_EQ(recordof(*r.network), before);
}

TEST_F(layeredfiletest, AnEncodingTravelsWithALayeredNetwork)
{
    // The smallest encoding (one number in, one word of two out) and a
    // layered network of one input and two outputs.
    tableencoding e;
    // Column a, min-max scaled over 0..2, gives one input, and column b with classes x and y gives
    // two outputs, matching sizes 1 and 2 at the ends of the network.
    e.columns = {{"a", encodedcolumn::role::feature, {}, {columnscaling::kind::minmax, 0, 2}},
                 {"b", encodedcolumn::role::target, {"x", "y"}, {}}};
    const std::int16_t sizes[] = {1, 3, 4, 2};
    const std::uint8_t signals[] = {relu_signal, tanh_signal, softmax_signal};
    layerednet net(sizes, signals, 0.5, 0.9);
    net.shake(0.3);
    // The network is passed as its feedforward base; the read still returns it as layered, with
    // the encoding beside it.
    ASSERT_TRUE(write_network_file(dir / "net.ann", static_cast<const feedforward&>(net), &e).ok);
    networkfile_read r = read_network_file(dir / "net.ann", network_kinds::with_layered);
    ASSERT_NE(r.layered, nullptr) << r.reason;
    ASSERT_TRUE(r.encoding.has_value());
    EXPECT_EQ(r.encoding->class_names(), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(sameweights(net, *r.layered));
    // A reader that cannot use a layered network refuses it, encoding or not.
    EXPECT_EQ(read_network_file(dir / "net.ann").reason,
              "the file holds a layered network, which cannot be used here");

    // An encoding that does not fit the network is refused, writing and reading.
    const std::int16_t wider[] = {2, 3, 2};
    const std::uint8_t two[] = {tanh_signal, sigmoid_signal};
    layerednet other(wider, two, 0.5, 0.9);
    // The writer checks the fit itself: the wider network has 2 inputs against the encoding's 1.
    EXPECT_FALSE(write_network_file(dir / "other.ann", other, &e).ok);
    // The record is built by hand in the order encoded-network number, encoding, network, because
    // the writer refuses it; this is how the reader's own fit check is reached.
    memstream s;
    s.put_i16(encodednet_number);
    store_encoding(s, e);
    s.writeobject(&other);
    memstream in(s.bytes());
    EXPECT_EQ(read_network(in, network_kinds::with_layered).reason,
              "the file holds a damaged network: the table's encoding gives 1 inputs and 2 "
              "outputs, the network has 2 and 2");
}

// One damage case: hex bytes copied over the smallnet record at offset, and the exact reason the
// read must give.
struct layeredpatch {
    const char* name;
    std::size_t offset;
    const char* hex;
    std::string reason;
};

// gtest prints each case by its name instead of dumping the struct.
void PrintTo(const layeredpatch& c, std::ostream* os) { *os << c.name; }

class damagedlayered : public layeredfiletest,
                       public ::testing::WithParamInterface<layeredpatch> {};

TEST_P(damagedlayered, IsRefusedWithItsReasonAndNoNetwork)
{
    const layeredpatch& c = GetParam();
    bytevector bytes = recordof(smallnet());
    const bytevector patch = hexbytes(c.hex);
    // The patch overwrites bytes in place, so the record keeps its length.
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    const networkfile_read r = readlayered(bytes);
    EXPECT_EQ(r.network, nullptr);
    EXPECT_EQ(r.layered, nullptr);
    EXPECT_EQ(r.reason, c.reason);
}

// Offsets in the 1-1-1 file above: K at 2, sizes at 4, 6, 8, transfer
// numbers at 10 and 11, the parameters at 12, the blocks from 28.
const layeredpatch layeredpatches[] = {
    {"TwoLayers", 2, "0200", d + "a layered network of 2 layers"},
    {"ElevenLayers", 2, "0B00", d + "a layered network of 11 layers"},
    {"NegativeLayers", 2, "FFFF", d + "a layered network of -1 layers"},
    {"EmptyInput", 4, "0000", d + "layer 0 has 0 neurons"},
    {"HiddenOfAThousand", 6, "E803", d + "layer 1 has 1000 neurons"},
    {"NegativeOutput", 8, "FFFF", d + "layer 2 has -1 neurons"},
    {"TransferNumberTwelve", 11, "0C", d + "layer 2 has the unknown transfer number 12"},
    {"SoftmaxHidden", 10, "0B", d + "hidden layer 1 is softmax"},
    {"TransferNumberOfNoTable", 10, "FF", d + "layer 1 has the unknown transfer number 255"},
    // The transfer numbers then read as the fourth size.
    {"FourLayers", 2, "0400", d + "layer 3 has 1282 neurons"},
    {"BlocksLargerThanTheFile", 8, "E703", "the file ends early"},
};

// Layer counts 2, 11 and -1 are refused. With a count of 4, the bytes at 10 and 11 are read
// little-endian as a fourth size, 1282. A size of 999 at offset 8 passes the size check that
// refuses 1000 at offset 6, but the blocks then claim more bytes than the record holds.
INSTANTIATE_TEST_SUITE_P(Refusals, damagedlayered, ::testing::ValuesIn(layeredpatches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(layeredfiletest, EveryCutEndsEarlyAndBytesAfterAreRefused)
{
    const bytevector whole = recordof(smallnet());
    // Every prefix, from one byte to one short of the whole, goes through a real file and must
    // give the same reason, whichever field the cut falls in.
    for (std::size_t n = 1; n < whole.size(); ++n) {
        writefile(dir / "cut.ann",
                  bytevector(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        const networkfile_read r = read_network_file(dir / "cut.ann", network_kinds::with_layered);
        EXPECT_EQ(r.layered, nullptr) << n;
        EXPECT_EQ(r.reason, "the file ends early") << n;
    }
    bytevector longer = whole;
    // A single zero byte after a complete record is refused, not ignored.
    longer.push_back(0);
    const networkfile_read r = readlayered(longer);
    EXPECT_EQ(r.layered, nullptr);
    EXPECT_EQ(r.reason, d + "bytes follow the network");
}

TEST_F(layeredfiletest, EveryByteChangedIsReadSafely)
{
    // Each byte of a small trained network set to 0xFF and to 0x00: either a
    // usable network or a reason, never both and never neither.
    const std::int16_t sizes[] = {2, 3, 2, 1};
    // A 2-3-2-1 shape with relu and leaky relu layers, trained, gives a record with more and
    // different blocks to damage than smallnet's.
    const std::uint8_t signals[] = {relu_signal, leakyrelu_signal, sigmoid_signal};
    layerednet net(sizes, signals, 0.3, 0.8);
    net.shake(0.5);
    train(net, 0, 3);
    const bytevector whole = recordof(net);
    for (std::size_t at = 0; at < whole.size(); ++at)
        for (const std::uint8_t b : {std::uint8_t{0xFF}, std::uint8_t{0x00}}) {
            bytevector bytes = whole;
            bytes[at] = b;
            const networkfile_read r = readlayered(bytes);
            EXPECT_EQ(r.network, nullptr);
            // Each changed byte gives either a usable network with an empty reason or a reason
            // with no network; r.network stays null for a layered read.
            if (r.layered) {
                EXPECT_TRUE(r.layered->usable()) << at;
                EXPECT_EQ(r.reason, "") << at;
            } else {
                EXPECT_NE(r.reason, "") << at;
            }
        }
}

} // namespace
