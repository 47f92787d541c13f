/*
 * Checks the binary record a backprop network is written as: the exact bytes of a fresh 2-2-1
 * network at fixed offsets, the file size as a function of the neuron count, and that writing,
 * reading and writing again repeats every byte. recordof gives the bytes a network writes,
 * read_network and read_network_file parse them back, and samestate compares two networks value by
 * value. Patched bytes show stored collection limits and deltas surviving a read, and read-back
 * copies are run and taught alongside their originals, step by step, to show they behave the same.
 */
#include <bit>
#include <cmath>
#include <limits>

#include "backprop/samestate.hpp"
#include "networkfiles/networkfile.hpp"
#include "networkfiles/networkfiletest.hpp"

namespace {

using backpropnetrecordtest = networkfiletest;

// Copies n bytes starting at from; the caller keeps from + n within bytes, as every use below
// does.
bytevector slice(const bytevector& bytes, std::size_t from, std::size_t n)
{
    return bytevector(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                      bytes.begin() + static_cast<std::ptrdiff_t>(from + n));
}

// Offsets in the file of a 2-2-1 network (N = 6, one matrix record M = 414 bytes).
constexpr std::size_t weightsat = 314;    // 8 + 51N
// N counts the neurons including the offset neuron, 2 + 2 + 1 + 1 = 6; after an 8-byte header each
// neuron takes 51 bytes, so the weights begin at 8 + 306 = 314 and the field list at 314 + 414 =
// 728.
constexpr std::size_t fieldsat = 728;     // 8 + 51N + M
constexpr std::size_t learnrateat = 754;  // 22 + 53N + M
constexpr std::size_t lastchangeat = 770; // 38 + 53N + M
// At N = 6: 720 + 414 + 60 = 1194.
constexpr std::size_t size221 = 1194;     // 20N² + 69N + 60

TEST_F(backpropnetrecordtest, FreshTwoTwoOneFileHasTheDocumentedBytes)
{
    // Untrained, so every byte is fixed by the shape and the two parameters alone.
    const backpropnet net(2, 2, 1, 0.5, 0.9);
    const bytevector bytes = recordof(net);
    ASSERT_EQ(bytes.size(), size221);

    // Type, neuron collection 6/6/1, first neuron: type, signal 0, gain 1.0,
    // then 40 zero bytes for its other values.
    EXPECT_EQ(slice(bytes, 0, 19),
              hexbytes("8A 2C 06 00 06 00 01 00 88 2C 00 00 00 00 00 00 00 F0 3F"));
    EXPECT_EQ(slice(bytes, 19, 40), bytevector(40, 0));

    // The offset neuron (neuron 6): signal 7, newoutput 1.0, output 0.0.
    EXPECT_EQ(slice(bytes, 8 + 51 * 5, 51),
              hexbytes("882C 07 000000000000F03F 0000000000000000 000000000000F03F"
                       "0000000000000000 0000000000000000 0000000000000000"));

    // Weights 6 x 6, row 1 (input neuron 1) feeding the hidden neurons 3 and 4 with 0.01.
    EXPECT_EQ(slice(bytes, weightsat, 14 + 60),
              hexbytes("EE2C 0600 0600  ED2C 0600 0600 0100"
                       "EC2C 0000000000000000 EC2C 0000000000000000 EC2C 7B14AE47E17A843F"
                       "EC2C 7B14AE47E17A843F EC2C 0000000000000000 EC2C 0000000000000000"));
    // The weights inside the network record are byte for byte the matrix's own record, 414 bytes
    // for 6 by 6.
    EXPECT_EQ(slice(bytes, weightsat, 414), recordof(*net.weights));

    EXPECT_EQ(slice(bytes, fieldsat, 26),
              hexbytes("04 00  02 00 00 00 01 00  02 00 02 00 03 00  01 00 04 00  01 00 05 00"
                       "00 00  02 00"));
    EXPECT_EQ(slice(bytes, learnrateat, 16), hexbytes("000000000000E03F CDCCCCCCCCCCEC3F"));
    EXPECT_EQ(slice(bytes, lastchangeat, 414), recordof(*net.lastchange));
    // Ten bytes follow the last-change matrix: 770 + 414 = 1184 = 1194 - 10.
    EXPECT_EQ(slice(bytes, size221 - 10, 10), hexbytes("03 00 01 00 02 00 02 00 01 00"));
}

TEST_F(backpropnetrecordtest, FileSizeIsTwentyNSquaredPlusSixtyNineNPlusSixty)
{
    // Sizes at N = 4 (656), 6, 11 and 91; the last has two 91 by 91 matrices, 8281 elements each.
    const struct {
        std::int16_t ni, nh, no;
        std::size_t size;
    } cases[] = {{1, 1, 1, 656},
                 {2, 2, 1, 1194},
                 {3, 5, 2, 20 * 121 + 69 * 11 + 60},
                 {30, 40, 20, 20 * 91 * 91 + 69 * 91 + 60}};
    for (const auto& c : cases) {
        const backpropnet net(c.ni, c.nh, c.no, 0.1, 0.2);
        EXPECT_EQ(recordof(net).size(), c.size) << c.ni << "-" << c.nh << "-" << c.no;
    }
}

// Networks whose every value is their own: trained ones, odd reals, and
// collections whose limits differ from their counts.
std::vector<std::unique_ptr<backpropnet>> variednets()
{
    std::vector<std::unique_ptr<backpropnet>> nets;
    nets.push_back(std::make_unique<backpropnet>(1, 1, 1, 0.5, 0.9));
    nets.push_back(trainednet(2, 2, 1));
    nets.push_back(trainednet(3, 5, 2));
    // Larger than the file stream's buffer.
    nets.push_back(trainednet(30, 40, 20));

    // A negative zero, an infinity, a value made from raw bits, a negative gain and the smallest
    // subnormal rate: -0.0 compares equal to 0.0, so only byte equality shows that the round trip
    // keeps exact bits.
    auto odd = trainednet(2, 3, 2);
    odd->weights->put(1, 3, -0.0);
    odd->weights->put(2, 4, std::numeric_limits<double>::infinity());
    odd->lastchange->put(7, 6, std::bit_cast<double>(std::uint64_t{0x7FF8000000000123}));
    odd->neuron_at(2).gain = -2.5;
    odd->learnrate = std::numeric_limits<double>::denorm_min();
    // Limits set apart from the counts, on the network and on one row of each matrix, so a reader
    // that rebuilt them from the counts would change the bytes.
    odd->setlimit(12);
    odd->weights->row(2).setlimit(30);
    odd->lastchange->row(8).setlimit(9);
    nets.push_back(std::move(odd));
    return nets;
}

TEST_F(backpropnetrecordtest, WriteReadWriteGivesTheSameBytes)
{
    for (const auto& net : variednets()) {
        const auto first = dir / "first.ann";
        const auto second = dir / "second.ann";
        ASSERT_TRUE(write_network_file(first, *net).ok);
        // The file equals recordof; then the copy read back must write the same bytes again, which
        // shows any value the reader drops or alters.
        EXPECT_EQ(readfile(first), recordof(*net));

        networkfile_read back = read_network_file(first);
        ASSERT_NE(back.network, nullptr) << back.reason;
        // A read that succeeds leaves the reason empty.
        EXPECT_EQ(back.reason, "");
        EXPECT_TRUE(samestate(*back.network, *net));
        ASSERT_TRUE(write_network_file(second, *back.network).ok);
        EXPECT_EQ(readfile(second), readfile(first));
    }
}

TEST_F(backpropnetrecordtest, StoredLimitsAndDeltasComeBackAsTheyWere)
{
    // Delta of the neuron collection (offset 6) and of row 2 of the weights.
    bytevector bytes = recordof(backpropnet(2, 2, 1, 0.5, 0.9));
    // Byte 4 starts the collection's stored limit and byte 6 its delta; the read must keep 9 and
    // 3, not values worked out from the six neurons.
    bytes[4] = 9;
    bytes[6] = 3;
    // Row 2 starts after the matrix's 6-byte header and row 1's 68 bytes, an 8-byte row header and
    // six 10-byte elements.
    const std::size_t row2 = weightsat + 6 + 68;
    ASSERT_EQ(slice(bytes, row2, 8), hexbytes("ED2C 0600 0600 0100"));
    bytes[row2 + 4] = 40;
    bytes[row2 + 6] = 5;

    memstream s(bytes);
    networkfile_read back = read_network(s);
    ASSERT_NE(back.network, nullptr) << back.reason;
    EXPECT_EQ(back.network->limit(), 9);
    EXPECT_EQ(back.network->delta(), 3);
    EXPECT_EQ(back.network->weights->row(2).limit(), 40);
    EXPECT_EQ(back.network->weights->row(2).delta(), 5);
    // Writing the read network gives back the patched bytes, so the stored values are kept, not
    // just accepted.
    EXPECT_EQ(recordof(*back.network), bytes);

    // A limit above the collection cap comes back as the cap.
    bytes[4] = 0xFF;
    bytes[5] = 0x7F;
    memstream big(bytes);
    back = read_network(big);
    ASSERT_NE(back.network, nullptr) << back.reason;
    EXPECT_EQ(back.network->limit(), 16380);
}

TEST_F(backpropnetrecordtest, NetworkReadBackRunsAndLearnsExactlyLikeTheOriginal)
{
    const struct {
        std::int16_t ni, nh, no;
    } shapes[] = {{2, 2, 1}, {3, 5, 2}, {7, 9, 4}};
    for (const auto& c : shapes) {
        auto net = trainednet(c.ni, c.nh, c.no);
        ASSERT_TRUE(write_network_file(dir / "net.ann", *net).ok);
        networkfile_read back = read_network_file(dir / "net.ann");
        ASSERT_NE(back.network, nullptr) << back.reason;
        backpropnet& copy = *back.network;
        ASSERT_TRUE(samestate(copy, *net));

        // Patterns 4 to 11, each run and then taught; samestate after every step shows the copy
        // stays equal through both.
        for (int p = 4; p < 12; ++p) {
            net->run(patterninput(*net, p));
            copy.run(patterninput(copy, p));
            ASSERT_TRUE(samestate(copy, *net)) << "run " << p;
            net->learn(patternerror(*net, p));
            copy.learn(patternerror(copy, p));
            ASSERT_TRUE(samestate(copy, *net)) << "learn " << p;
        }
        // The steps changed the network: the copies were not compared idle.
        EXPECT_NE(recordof(*net), readfile(dir / "net.ann"));
    }
    EXPECT_EQ(neterror, 0);
    EXPECT_EQ(vecerror, 0);
}

TEST_F(backpropnetrecordtest, ReadNetworkIsWiredToItsOwnNeuronsAndFields)
{
    const auto net = trainednet(2, 3, 1);
    memstream s(recordof(*net));
    networkfile_read back = read_network(s);
    ASSERT_NE(back.network, nullptr);
    const backpropnet& b = *back.network;
    EXPECT_TRUE(b.has_standard_shape());
    // Each field pointer must point into the copy's own field list; the offset field's one neuron
    // is neuron 7, the last of 2 + 3 + 1 + 1.
    EXPECT_EQ(b.infield, b.fieldlist->at(0).get());
    EXPECT_EQ(b.hiddenfield, b.fieldlist->at(1).get());
    EXPECT_EQ(b.outfield, b.fieldlist->at(2).get());
    EXPECT_EQ(b.offsetfield, b.fieldlist->at(3).get());
    EXPECT_EQ(b.offsetfield->at(0), &b.neuron_at(7));
    // Hidden neurons start after the 2 inputs, at 3, and outputs after the 3 hidden, at 6.
    EXPECT_EQ(b.firsthidden(), 3);
    EXPECT_EQ(b.firstoutput(), 6);
    EXPECT_EQ(b.learnrate, 0.35);
    EXPECT_EQ(b.momentum, 0.8);
}

} // namespace
