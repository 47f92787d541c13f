/*
 * Tests the core contract of the object streams through memstream. It covers fixed-width
 * little-endian fields, exact reals, and the sticky failure statuses (end of file, unknown type
 * number, short write, unknown class) together with how they replace one another. It also covers
 * the separate damage mark and its first reason. Each test checks bytes, status() and info()
 * directly, so the hex strings here are the format itself.
 */
#include <bit>
#include <cmath>
#include <limits>

#include "stream/memstream.hpp"
#include "streamtest.hpp"
#include "vectors/dynavec.hpp"
#include "vectors/realitem.hpp"

namespace {

using objstreamtest = streamtest;

// Has no type number, so writing it fails with the unknown-class status.
class unregistered : public object {};
class derivedvec : public dynavec {
public:
    // Derives from a class that has a number but has none of its own.
    derivedvec() : dynavec(1) {}
};

TEST_F(objstreamtest, FieldsAreLittleEndianOfTheirOwnWidth)
{
    memstream s;
    s.put_u8(0xAB);
    // 11402 is 0x2C8A, written low byte first as 8A 2C.
    s.put_i16(11402);
    s.put_i16(-2);
    s.put_f64(1.0);
    // -0.1 is not exact in binary, yet its eight bytes round-trip unchanged.
    s.put_f64(-0.1);
    EXPECT_EQ(s.bytes(), hexbytes("AB 8A2C FEFF 000000000000F03F 9A9999999999B9BF"));

    memstream r(s.bytes());
    EXPECT_EQ(r.get_u8(), 0xAB);
    EXPECT_EQ(r.get_i16(), 11402);
    EXPECT_EQ(r.get_i16(), -2);
    EXPECT_EQ(r.get_f64(), 1.0);
    EXPECT_EQ(r.get_f64(), -0.1);
    EXPECT_EQ(r.status(), stream_ok);
    EXPECT_EQ(r.remaining(), 0u);
}

TEST_F(objstreamtest, MemoryStreamReadsOnWhereItStoppedAcrossWrites)
{
    memstream s(hexbytes("0100 0200"));
    EXPECT_EQ(s.get_i16(), 1);
    EXPECT_EQ(s.remaining(), 2u);
    // Enough appended bytes to move the storage that reading was going through.
    for (int k = 0; k < 1000; ++k)
        s.put_i16(static_cast<std::int16_t>(k + 3));
    EXPECT_EQ(s.remaining(), 2002u);
    EXPECT_EQ(s.get_i16(), 2);
    for (int k = 0; k < 1000; ++k)
        ASSERT_EQ(s.get_i16(), k + 3);
    EXPECT_EQ(s.remaining(), 0u);
    EXPECT_EQ(s.status(), stream_ok);
    EXPECT_EQ(s.get_u8(), 0);
    EXPECT_EQ(s.status(), stream_end_of_file);
}

TEST_F(objstreamtest, RealsKeepEveryBit)
{
    // Negative zero, the smallest denormal, infinity and a NaN made from a bit pattern are
    // compared as bits, since equality of values would miss sign or payload changes.
    const double values[] = {-0.0, std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             std::bit_cast<double>(std::uint64_t{0x7FF8'0000'DEAD'BEEF})};
    memstream s;
    for (double x : values)
        s.put_f64(x);
    memstream r(s.bytes());
    for (double x : values)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.get_f64()), std::bit_cast<std::uint64_t>(x));
}

TEST_F(objstreamtest, ReadPastTheEndGivesMinusThreeAndZerosFromThereOn)
{
    memstream s(hexbytes("0102 03"));
    EXPECT_EQ(s.get_i16(), 0x0201);
    EXPECT_EQ(s.get_i16(), 0); // one byte was there: the failing read is all zeros too
    EXPECT_EQ(s.status(), stream_end_of_file);
    EXPECT_EQ(s.info(), 0);
    // Once the stream has failed, every read gives zero, reals and objects included.
    EXPECT_EQ(s.get_f64(), 0.0);
    EXPECT_EQ(s.readobject(), nullptr);
    EXPECT_EQ(s.status(), stream_end_of_file);
}

TEST_F(objstreamtest, UnregisteredNumberGivesMinusFiveAndLaterReadsGiveZeros)
{
    memstream s(hexbytes("3930 0100 EC2C 000000000000F03F"));
    EXPECT_EQ(s.readobject(), nullptr);
    EXPECT_EQ(s.status(), stream_unknown_number);
    // info carries the unknown type number: 3930 little-endian is 12345.
    EXPECT_EQ(s.info(), 12345);
    EXPECT_EQ(s.get_i16(), 0); // the bytes are there, but the stream has failed
    EXPECT_EQ(s.readobject(), nullptr);
}

TEST_F(objstreamtest, MissingObjectIsTypeNumberZero)
{
    memstream s;
    s.writeobject(nullptr);
    EXPECT_EQ(s.bytes(), hexbytes("0000"));
    memstream r(s.bytes());
    EXPECT_EQ(r.readobject(), nullptr);
    EXPECT_EQ(r.status(), stream_ok);
}

TEST_F(objstreamtest, WritesAfterAFailureAreDropped)
{
    memstream s;
    // A capacity of 3 bytes lets the first value fit and cuts the second after one byte.
    s.set_capacity(3);
    s.put_i16(1);
    s.put_i16(2); // only one byte fits
    EXPECT_EQ(s.status(), stream_short_write);
    s.put_i16(3);
    realitem x(1.0);
    s.writeobject(&x);
    // Only the three bytes from before the failure remain; the later value and object add nothing.
    EXPECT_EQ(s.bytes(), hexbytes("0100 02"));
    EXPECT_EQ(s.status(), stream_short_write);
}

TEST_F(objstreamtest, UnregisteredClassGivesMinusSixAndWritesNothing)
{
    memstream s;
    unregistered u;
    s.writeobject(&u);
    EXPECT_EQ(s.status(), stream_unknown_class);
    ASSERT_NE(s.info_class(), nullptr);
    // info_class names the class that could not be written.
    EXPECT_EQ(*s.info_class(), typeid(unregistered));
    s.put_i16(7);
    EXPECT_TRUE(s.bytes().empty());
}

TEST_F(objstreamtest, DerivedClassNeedsItsOwnNumber)
{
    memstream s;
    derivedvec v;
    s.writeobject(&v);
    EXPECT_EQ(s.status(), stream_unknown_class);
    EXPECT_EQ(*s.info_class(), typeid(derivedvec));
    EXPECT_TRUE(s.bytes().empty());
}

TEST_F(objstreamtest, OnlyMinusSixReplacesAnEarlierStatus)
{
    memstream w;
    w.set_capacity(0);
    w.put_u8(1);
    ASSERT_EQ(w.status(), stream_short_write);
    unregistered u;
    // An unknown class replaces an earlier short write, and also end of file below, but an unknown
    // number survives a later read.
    w.writeobject(&u);
    EXPECT_EQ(w.status(), stream_unknown_class);

    memstream r(hexbytes("01"));
    r.get_i16();
    ASSERT_EQ(r.status(), stream_end_of_file);
    r.writeobject(&u);
    EXPECT_EQ(r.status(), stream_unknown_class);

    memstream n(hexbytes("3930"));
    n.readobject();
    ASSERT_EQ(n.status(), stream_unknown_number);
    n.get_i16();
    EXPECT_EQ(n.status(), stream_unknown_number);
    EXPECT_EQ(n.info(), 12345);
}

TEST_F(objstreamtest, DeepNestingIsRefusedAsDamage)
{
    // Plain collections, each holding the next, far deeper than any real file.
    bytevector bytes;
    // Each level's bytes begin with a plain collection type number and hold the next level, and
    // the final 0000 is a missing object that ends the chain.
    for (int k = 0; k < 10000; ++k) {
        const bytevector level = hexbytes("3200 0100 0100 0100");
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    bytes.push_back(0);
    bytes.push_back(0);
    memstream s(bytes);
    // The outer object still comes back: excess depth is reported as damage, not as a stream
    // failure.
    EXPECT_NE(s.readobject(), nullptr);
    EXPECT_TRUE(s.damaged());
    EXPECT_EQ(s.damage_reason(), "objects nested too deeply");
}

TEST_F(objstreamtest, FirstDamageReasonSticks)
{
    memstream s;
    EXPECT_FALSE(s.damaged());
    s.mark_damaged("first");
    s.mark_damaged("second");
    EXPECT_TRUE(s.damaged());
    EXPECT_EQ(s.damage_reason(), "first");
    // Marking damage leaves the status ok.
    EXPECT_EQ(s.status(), stream_ok);
}

TEST_F(objstreamtest, NoDamageIsMarkedAfterAFailure)
{
    memstream s(hexbytes("01"));
    EXPECT_EQ(s.get_i16(), 0);
    // No damage is recorded after a failure, since the zeros that were read say nothing about the
    // record.
    s.mark_damaged("what the zeros look like");
    EXPECT_FALSE(s.damaged());
    EXPECT_EQ(s.status(), stream_end_of_file);
}

} // namespace
