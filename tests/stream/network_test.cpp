/*
 * Tests how a neuron and a neuralnet are written to a memory stream and read back. The tests cover
 * the exact bytes of a neuron record and the layout of a network record: neuron records, then the
 * weight matrix, then the fields as neuron positions and the infield and outfield positions. They
 * also check that rewriting gives identical bytes, that read-back fields point at the new neurons,
 * and which damage reason or status each corrupted or cut record gives. samplenet builds the one
 * fixed network whose offsets the constants describe, and readnet keeps the stream for inspection
 * after the read.
 */
#include <bit>

#include "core/neuralnet.hpp"
#include "core/neuron.hpp"
#include "core/startup.hpp"
#include "core/transfer.hpp"
#include "stream/memstream.hpp"
#include "streamtest.hpp"

namespace {

class networktest : public streamtest {
protected:
    void SetUp() override
    {
        streamtest::SetUp();
        init_core();
    }
};

bytevector recordof(const object* obj)
{
    memstream s;
    s.writeobject(obj);
    // The check sits inside the helper so that a failed write is reported at the test that asked
    // for the record; the bytes are still returned.
    EXPECT_EQ(s.status(), stream_ok);
    return s.bytes();
}

// The stream after reading one record, and the network it held (or null).
struct readresult {
    std::unique_ptr<memstream> stream;
    std::unique_ptr<neuralnet> net;
};

readresult readnet(const bytevector& bytes)
{
    // The stream is kept beside the network so that tests can look at its status, damage reason
    // and remaining bytes after the read.
    readresult r{std::make_unique<memstream>(bytes), nullptr};
    std::unique_ptr<object> obj = r.stream->readobject();
    // Only a neuralnet is handed over. Any other object read is freed with obj at return, and net
    // stays null.
    if (dynamic_cast<neuralnet*>(obj.get()) != nullptr)
        r.net.reset(static_cast<neuralnet*>(obj.release()));
    return r;
}

// Three neurons: an input field of neurons 1 and 2 (tanh), an output field of
// neuron 3 (sigmoid), distinct weights, and neuron values that are not all zero.
std::unique_ptr<neuralnet> samplenet()
{
    auto net = std::make_unique<neuralnet>(3);
    neuronfield* in = nullptr;
    neuronfield* out = nullptr;
    net->addfield(1, 2, in);
    net->addfield(3, 3, out);
    net->setfieldsignal(in, 2);
    net->setfieldsignal(out, 5);
    net->infield = in;
    net->outfield = out;
    for (std::int16_t i = 1; i <= 3; ++i)
        for (std::int16_t j = 1; j <= 3; ++j)
            net->weights->put(i, j, 0.3 * i - 0.17 * j);
    // Gain, delta and prevdelta are set on different neurons, so each of those fields carries a
    // non-default value somewhere in the record.
    net->neuron_at(1).gain = 2.0;
    net->neuron_at(2).delta = -0.125;
    net->neuron_at(3).prevdelta = 0.75;
    dynavec data(2);
    data.put(1, 0.4);
    data.put(2, -0.9);
    net->setfielddata(in, data);
    // update computes outputs from the field data, so the written outputs are not all zero.
    net->update();
    return net;
}

// Offsets in the sample network's record.
constexpr std::size_t neuronsat = 8;    // after type number and collection block
// Each neuron record is 51 bytes: a 2-byte type number, a 1-byte transfer number and six 8-byte
// reals, and 8 + 3 * 51 = 161.
constexpr std::size_t weightsat = 161;  // 8 + 3 * 51
// The weight matrix takes 90 + 24 + 6 = 120 bytes, so the field part starts at 161 + 120 = 281.
constexpr std::size_t fieldsat = 281;   // 161 + 10 * 9 + 8 * 3 + 6
// 16 bytes of fields: a count, each field's size and member positions, then the infield and
// outfield positions; 281 + 16 = 297.
constexpr std::size_t samplesize = 297; // fields: 2 + (2 + 4) + (2 + 2), positions 2 + 2

TEST_F(networktest, NeuronRecordIsFiftyOneBytesInTableOrder)
{
    neuron m(2, 0.5, -1.0);
    m.output = 0.25;
    m.delta = -0.125;
    m.prevdelta = 2.0;
    // The neuron type number comes low byte first, then the transfer number byte, then gain,
    // activation, newoutput, output, delta and prevdelta as little-endian doubles.
    const bytevector expected =
        hexbytes("882C 02 000000000000F03F 000000000000E03F 000000000000F0BF"
                 "000000000000D03F 000000000000C0BF 0000000000000040");
    EXPECT_EQ(recordof(&m), expected);

    memstream s(expected);
    const std::unique_ptr<object> obj = s.readobject();
    const auto* back = dynamic_cast<const neuron*>(obj.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(s.sound());
    EXPECT_EQ(back->signal, 2);
    // The functions are not stored; they are looked up again from the stored transfer number.
    EXPECT_EQ(back->transfer, signalfunction(false, 2));
    EXPECT_EQ(back->derivative, signalfunction(true, 2));
    EXPECT_EQ(back->gain, 1.0);
    EXPECT_EQ(back->activation, 0.5);
    EXPECT_EQ(back->newoutput, -1.0);
    EXPECT_EQ(back->output, 0.25);
    EXPECT_EQ(back->delta, -0.125);
    EXPECT_EQ(back->prevdelta, 2.0);
}

TEST_F(networktest, NeuronWithoutTransferFunctionIsDamage)
{
    // The record is still read into a neuron, with null functions and the stream marked damaged.
    for (std::uint8_t n : {9, 255}) {
        bytevector bytes = recordof(std::make_unique<neuron>(0).get());
        // Byte 2 is the transfer number, right after the two-byte type number.
        bytes[2] = n;
        memstream s(bytes);
        const std::unique_ptr<object> obj = s.readobject();
        const auto* back = dynamic_cast<const neuron*>(obj.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->transfer, nullptr);
        EXPECT_EQ(back->derivative, nullptr);
        EXPECT_EQ(s.damage_reason(), "neuron with transfer number " + std::to_string(n));
    }
}

TEST_F(networktest, NetworkRecordHoldsNeuronsWeightsAndFieldPositions)
{
    const auto net = samplenet();
    const bytevector bytes = recordof(net.get());
    ASSERT_EQ(bytes.size(), samplesize);
    // The network type number comes first, then the neuron collection block; its count 3 is at
    // offset 2, the word the NeuronCountAboveLimit case patches.
    EXPECT_EQ(bytevector(bytes.begin(), bytes.begin() + neuronsat),
              hexbytes("892C 0300 0300 0100"));
    for (std::int16_t i = 1; i <= 3; ++i) {
        const bytevector one = recordof(&net->neuron_at(i));
        // Neuron i sits at 8 + 51 * (i - 1), written exactly as it would be on its own.
        EXPECT_TRUE(std::equal(one.begin(), one.end(), bytes.begin() + neuronsat + 51 * (i - 1)));
    }
    const bytevector weights = recordof(net->weights.get());
    EXPECT_TRUE(std::equal(weights.begin(), weights.end(), bytes.begin() + weightsat));
    EXPECT_EQ(bytevector(bytes.begin() + fieldsat, bytes.end()),
              hexbytes("0200  0200 0000 0100  0100 0200  0000 0100"));
}

TEST_F(networktest, NetworkWithoutFieldsOrNeuronsIsWrittenAsSuch)
{
    neuralnet empty(0);
    // The missing weight matrix is written as type number 0000, then field count 0, then -1 (FFFF)
    // for both field positions.
    EXPECT_EQ(recordof(&empty), hexbytes("892C 0000 0000 0100 0000 0000 FFFF FFFF"));

    neuralnet bare(1);
    const bytevector bytes = recordof(&bare);
    EXPECT_EQ(bytevector(bytes.end() - 6, bytes.end()), hexbytes("0000 FFFF FFFF"));
}

TEST_F(networktest, WriteReadWriteGivesTheSameBytes)
{
    std::vector<std::unique_ptr<neuralnet>> nets;
    nets.push_back(samplenet());
    nets.push_back(std::make_unique<neuralnet>(0));
    // A field made by makeinputfield grows from limit 1; the fieldlist past 3.
    auto grown = samplenet();
    neuronfield* made = nullptr;
    grown->makeinputfield(&grown->neuron_at(2), -1.0, made);
    grown->addfield(1, 3, made);
    // A null outfield is written as position -1 and must round-trip the same way.
    grown->outfield = nullptr;
    nets.push_back(std::move(grown));

    for (const auto& net : nets) {
        const bytevector first = recordof(net.get());
        const auto [s, back] = readnet(first);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(s->sound()) << s->damage_reason();
        EXPECT_EQ(s->remaining(), 0u);
        // Writing the read-back network again gives the same bytes, so no neuron, weight or
        // position is lost or reordered.
        EXPECT_EQ(recordof(back.get()), first);
    }
}

TEST_F(networktest, NetworkReadBackIsWiredToItsOwnNeuronsAndRunsAlike)
{
    const auto net = samplenet();
    const auto [s, back] = readnet(recordof(net.get()));
    EXPECT_TRUE(s->sound());
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->count(), 3);
    ASSERT_NE(back->fieldlist, nullptr);
    ASSERT_EQ(back->fieldlist->count(), 2);
    // Fields are rebuilt from positions, so the infield and outfield point into the copy's own
    // fieldlist and at its own neurons.
    EXPECT_EQ(back->infield, back->fieldlist->at(0).get());
    EXPECT_EQ(back->outfield, back->fieldlist->at(1).get());
    EXPECT_EQ(back->infield->at(0), &back->neuron_at(1));
    EXPECT_EQ(back->infield->at(1), &back->neuron_at(2));
    EXPECT_EQ(back->outfield->at(0), &back->neuron_at(3));
    EXPECT_EQ(back->outfield->limit(), 1);
    EXPECT_EQ(back->neuron_at(3).transfer, signalfunction(false, 5));

    // Field operations reach the new fields; runs match bit for bit.
    back->connectbetween(back->infield, back->outfield, 0.5);
    net->connectbetween(net->infield, net->outfield, 0.5);
    dynavec data(2);
    for (int step = 0; step < 5; ++step) {
        data.put(1, 0.1 * step);
        data.put(2, 1.0 - 0.3 * step);
        net->setfielddata(net->infield, data);
        back->setfielddata(back->infield, data);
        net->update();
        back->update();
        for (std::int16_t i = 1; i <= 3; ++i) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back->neuron_at(i).newoutput),
                      std::bit_cast<std::uint64_t>(net->neuron_at(i).newoutput));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(back->neuron_at(i).output),
                      std::bit_cast<std::uint64_t>(net->neuron_at(i).output));
        }
    }
}

// A sample network record with a few bytes changed.
struct netdamagecase {
    const char* name;
    std::size_t offset;
    const char* hex; // bytes written at offset
    // The status expected after the read. stream_ok with a reason means the record was read to its
    // end but marked damaged.
    int status;
    const char* reason; // empty: not marked damaged
};

// Names each case in gtest output by its name field.
void PrintTo(const netdamagecase& c, std::ostream* os) { *os << c.name; }

class damagednetworktest : public networktest,
                           public ::testing::WithParamInterface<netdamagecase> {};

TEST_P(damagednetworktest, IsRefusedWithItsReason)
{
    const netdamagecase& c = GetParam();
    bytevector bytes = recordof(samplenet().get());
    const bytevector patch = hexbytes(c.hex);
    // The patch overwrites bytes in place, so the record keeps its length.
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    const auto [s, back] = readnet(bytes);
    EXPECT_FALSE(s->sound());
    EXPECT_EQ(s->status(), c.status);
    EXPECT_EQ(s->damage_reason(), c.reason);
}

// UnknownItemNumber and MoreFieldsThanStored fail the stream itself, so no damage reason is kept.
// In every other case reading goes on with status ok and keeps the first reason. FF7F is 32767
// little-endian, and MoreFieldsThanStored claims three fields where two are stored, so reading
// runs off the end.
const netdamagecase netdamagecases[] = {
    {"NeuronCountAboveLimit", 2, "0400", stream_ok,
     "neuron collection holds 4 items but has room for 3"},
    {"ItemIsAnElement", neuronsat, "EC2C", stream_ok, "network item 1 is not a neuron"},
    {"ItemMissing", neuronsat + 51, "0000", stream_ok, "network item 2 is missing"},
    {"NeuronSignalNine", neuronsat + 2, "09", stream_ok, "neuron with transfer number 9"},
    {"UnknownItemNumber", neuronsat, "3930", stream_unknown_number, ""},
    {"ItemIsACollection", neuronsat, "3200", stream_ok, "network item 1 is not a neuron"},
    {"WeightsRowShort", weightsat + 8, "0200", stream_ok,
     "matrix row 1 holds 2 elements instead of 3"},
    {"FieldCountNegative", fieldsat, "FFFF", stream_ok, "network of -1 fields"},
    {"FieldSizeNegative", fieldsat + 2, "FEFF", stream_ok, "field 1 of -2 neurons"},
    {"MemberPastTheNeurons", fieldsat + 6, "0300", stream_ok,
     "field 1 refers to neuron position 3 of 3"},
    {"MemberNegative", fieldsat + 10, "FFFF", stream_ok,
     "field 2 refers to neuron position -1 of 3"},
    {"InfieldPastTheFields", fieldsat + 12, "0200", stream_ok, "field position 2 of 2"},
    {"OutfieldPastTheFields", fieldsat + 14, "FF7F", stream_ok, "field position 32767 of 2"},
    {"MoreFieldsThanStored", fieldsat, "0300", stream_end_of_file, ""},
};

INSTANTIATE_TEST_SUITE_P(Records, damagednetworktest, ::testing::ValuesIn(netdamagecases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(networktest, WeightsOfTheWrongShapeOrMissingAreDamage)
{
    auto oblong = samplenet();
    // A 3 x 2 matrix or no matrix at all: the write goes through, and only reading finds the
    // record inconsistent.
    oblong->weights = std::make_unique<dynamat>(3, 2);
    auto none = samplenet();
    none->weights.reset();
    const struct {
        const neuralnet* net;
        const char* reason;
    } cases[] = {
        {oblong.get(), "weights of a network of 3 neurons are not a square matrix of that size"},
        {none.get(), "network of 3 neurons without weights"},
    };
    for (const auto& c : cases) {
        const auto [s, back] = readnet(recordof(c.net));
        EXPECT_EQ(s->status(), stream_ok);
        EXPECT_EQ(s->damage_reason(), c.reason);
    }
}

TEST_F(networktest, MemberOutsideTheNetworkIsWrittenAsMinusOneAndRefused)
{
    auto net = samplenet();
    neuron outsider(0);
    auto field = std::make_unique<neuronfield>(1, 1);
    field->append(&outsider);
    net->fieldlist->append(std::move(field));
    const bytevector bytes = recordof(net.get());
    // The outsider is not one of the network's neurons, so its position is written as -1. The tail
    // reads: field size 1, member FFFF, infield 0, outfield 1.
    EXPECT_EQ(bytevector(bytes.end() - 8, bytes.end()), hexbytes("0100 FFFF 0000 0100"));
    const auto [s, back] = readnet(bytes);
    EXPECT_EQ(s->damage_reason(), "field 3 refers to neuron position -1 of 3");
}

TEST_F(networktest, EveryCutOfANetworkRecordIsRefused)
{
    const bytevector bytes = recordof(samplenet().get());
    // Every proper prefix, from empty to one byte short, must end in end of file rather than a
    // status of ok.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const auto [s, back] =
            readnet(bytevector(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(s->status(), stream_end_of_file) << "cut at " << n;
    }
}

} // namespace
