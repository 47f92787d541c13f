/*
 * Tests the byte layout of the vector unit's records through an in-memory stream. The layouts
 * covered are a real element record, a vector record with a count, limit and delta header followed
 * by its elements, a matrix record with its sizes followed by one vector record per row, and a
 * plain collection that is only ever read. Round trips must give identical bytes. Malformed
 * records read without a stream failure but are flagged as damaged with a reason. Truncated or
 * unregistered input stops with a status while every element still gets a defined value.
 */
#include <algorithm>
#include <bit>

#include "stream/memstream.hpp"
#include "stream/typenumbers.hpp"
#include "streamtest.hpp"
#include "vectors/collection.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"
#include "vectors/realitem.hpp"

namespace {

using vectorrecordtest = streamtest;

// Writes one object and gives its bytes.
bytevector recordof(const object* obj)
{
    memstream s;
    s.writeobject(obj);
    // A refused write, for instance of a class without a store function, fails the calling test
    // here instead of passing back an empty vector unnoticed.
    EXPECT_EQ(s.status(), stream_ok);
    return s.bytes();
}

template <class T> std::unique_ptr<T> readas(memstream& s)
{
    std::unique_ptr<object> obj = s.readobject();
    if (obj == nullptr) return nullptr;
    const object& ref = *obj;
    // typeid of the dereferenced object gives its dynamic type, so a subclass of T read by mistake
    // is reported even though dynamic_cast would accept it.
    EXPECT_EQ(typeid(ref), typeid(T));
    return std::unique_ptr<T>(dynamic_cast<T*>(obj.release()));
}

// The 2 x 3 matrix of the byte test below.
std::unique_ptr<dynamat> samplematrix()
{
    // put takes 1-based row and column indices; the -0.0 lets the round trip check that the sign
    // of zero survives.
    auto m = std::make_unique<dynamat>(2, 3);
    m->put(1, 1, 1.0);
    m->put(1, 3, 2.0);
    m->put(2, 1, 0.1);
    m->put(2, 2, -0.0);
    m->put(2, 3, -0.5);
    return m;
}

// Each row is one vector record followed by its three element records; spaces and line breaks are
// only for reading.
const bytevector samplematrixbytes = hexbytes(R"(
    EE2C 0200 0300
    ED2C 0300 0300 0100
        EC2C 000000000000F03F  EC2C 0000000000000000  EC2C 0000000000000040
    ED2C 0300 0300 0100
        EC2C 9A9999999999B93F  EC2C 0000000000000080  EC2C 000000000000E0BF)");

TEST_F(vectorrecordtest, ElementRecordIsTenBytes)
{
    realitem x(1.0);
    EXPECT_EQ(recordof(&x), hexbytes("EC2C 000000000000F03F"));
}

TEST_F(vectorrecordtest, MatrixIsWrittenRowByRowAsVectorRecords)
{
    const auto m = samplematrix();
    const bytevector bytes = recordof(m.get());
    // Six bytes of matrix header, then for each of the two rows an eight-byte vector header and
    // three ten-byte element records: 6 + 2 × 38 = 82 bytes.
    EXPECT_EQ(bytes.size(), 6u + 2u * (8u + 10u * 3u));
    EXPECT_EQ(bytes, samplematrixbytes);
}

TEST_F(vectorrecordtest, MatrixReadBackHasItsValuesAndWorkingColumns)
{
    memstream s(samplematrixbytes);
    auto m = readas<dynamat>(s);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(s.status(), stream_ok);
    EXPECT_FALSE(s.damaged());
    // No bytes left over shows the reader took exactly the record, no more and no less.
    EXPECT_EQ(s.remaining(), 0u);
    ASSERT_EQ(m->nrows(), 2);
    ASSERT_EQ(m->ncols(), 3);
    const auto original = samplematrix();
    // Bit patterns are compared because == treats -0.0 and 0.0 as equal and would miss a lost
    // sign.
    for (std::int16_t i = 1; i <= 2; ++i)
        for (std::int16_t j = 1; j <= 3; ++j)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(m->get(i, j)),
                      std::bit_cast<std::uint64_t>(original->get(i, j)));
    // A write through a row shows in the matrix; deleting a column reaches every row.
    dynavec* row = nullptr;
    // getrow must hand back the matrix's own row, not a copy, or the put below would not show in
    // m->get(2, 2).
    m->getrow(2, row);
    ASSERT_NE(row, nullptr);
    row->put(2, 7.0);
    EXPECT_EQ(m->get(2, 2), 7.0);
    // Deleting column 1 shifts the others left in every row: row 1's 2.0 moves from column 3 to 2,
    // and row 2's 7.0 from column 2 to 1.
    m->deletecol(1);
    EXPECT_EQ(m->ncols(), 2);
    EXPECT_EQ(m->get(1, 2), 2.0);
    EXPECT_EQ(m->get(2, 1), 7.0);
}

// Objects whose collections grew or shrank after creation: limit and delta
// must survive a round trip so the second write gives the same bytes.
TEST_F(vectorrecordtest, WriteReadWriteGivesTheSameBytes)
{
    dynavec grown(2, 3);
    grown.put(1, 0.25);
    grown.append(-4.0); // limit 5, delta 3
    dynavec empty(0, 1);
    dynamat narrowed(3, 4);
    narrowed.put(3, 4, 9.5);
    narrowed.deletecol(2); // rows hold 3 elements with limit 4
    // Empty shapes on either side must round trip too: no rows but a column count, and rows with
    // no columns.
    dynamat norows(0, 5);
    dynamat nocols(2, 0);
    const auto m = samplematrix();

    // Writing again what was read and comparing the two byte records checks that every header
    // field, not only the values, is restored.
    const object* objects[] = {&grown, &empty, &narrowed, &norows, &nocols, m.get()};
    for (const object* obj : objects) {
        const bytevector first = recordof(obj);
        memstream r(first);
        const std::unique_ptr<object> back = r.readobject();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(r.status(), stream_ok);
        // The reason is streamed only on failure, to show why the record was flagged.
        EXPECT_FALSE(r.damaged()) << r.damage_reason();
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_EQ(recordof(back.get()), first);
    }
    // The bytes are pinned as well, so a change that alters writing and reading alike still fails
    // here.
    EXPECT_EQ(recordof(&grown), hexbytes("ED2C 0300 0500 0300 EC2C 000000000000D03F"
                                         "EC2C 0000000000000000 EC2C 00000000000010C0"));
    // A matrix without rows is its six-byte header alone, with no row records after it.
    EXPECT_EQ(recordof(&norows), hexbytes("EE2C 0000 0500"));
}

TEST_F(vectorrecordtest, VectorReadBackHasItsCapacityAndGrowth)
{
    memstream s(hexbytes("ED2C 0100 0400 0200 EC2C 000000000000F03F"));
    auto v = readas<dynavec>(s);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->count(), 1);
    EXPECT_EQ(v->limit(), 4);
    EXPECT_EQ(v->delta(), 2);
    EXPECT_EQ(v->get(1), 1.0);
}

TEST_F(vectorrecordtest, VectorLimitAboveTheCapIsCut)
{
    // A limit beyond the cap is lowered to 16380 and not marked as damage, unlike a count above
    // the cap in the damage cases below.
    memstream s(hexbytes("ED2C 0000 FF7F 0100"));
    auto v = readas<dynavec>(s);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->limit(), 16380);
    EXPECT_FALSE(s.damaged());
}

TEST_F(vectorrecordtest, PlainCollectionIsReadButNeverWritten)
{
    // A plain collection record: its header, then one record per item, any registered type
    // allowed, with the middle item stored as a null entry.
    memstream s(hexbytes("3200 0300 0400 0200"
                         "  EC2C 000000000000F83F"
                         "  0000"
                         "  ED2C 0100 0100 0100 EC2C 0000000000000440"));
    auto c = readas<collection>(s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(s.status(), stream_ok);
    EXPECT_FALSE(s.damaged());
    ASSERT_EQ(c->count(), 3);
    EXPECT_EQ(c->limit(), 4);
    EXPECT_EQ(c->delta(), 2);
    const auto* item = dynamic_cast<const realitem*>(c->at(0).get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value, 1.5);
    EXPECT_EQ(c->at(1), nullptr);
    const auto* vec = dynamic_cast<const dynavec*>(c->at(2).get());
    ASSERT_NE(vec, nullptr);
    EXPECT_EQ(vec->get(1), 2.5);

    memstream w;
    w.writeobject(c.get());
    // The write is refused because collection has no store function; info_class names the class
    // and nothing is emitted.
    EXPECT_EQ(w.status(), stream_unknown_class);
    EXPECT_EQ(*w.info_class(), typeid(collection));
    EXPECT_TRUE(w.bytes().empty());
}

// Records that read without a stream failure but cannot be what they claim.
struct damagecase {
    const char* name;
    const char* hex;
    const char* reason;
};

// Lets gtest print the case name in failure messages instead of a dump of the struct's bytes.
void PrintTo(const damagecase& c, std::ostream* os) { *os << c.name; }

class damagedrecordtest : public streamtest, public ::testing::WithParamInterface<damagecase> {};

TEST_P(damagedrecordtest, IsMarkedDamagedWithItsReason)
{
    memstream s(hexbytes(GetParam().hex));
    const std::unique_ptr<object> obj = s.readobject();
    // Every case is well formed as a stream, so the status stays stream_ok and only the damage
    // flag and its reason tell what is wrong.
    EXPECT_EQ(s.status(), stream_ok);
    EXPECT_TRUE(s.damaged());
    EXPECT_EQ(s.damage_reason(), GetParam().reason);
    // Whatever was made keeps its invariants and can be written and destroyed.
    if (const auto* m = dynamic_cast<const dynamat*>(obj.get())) {
        // Whatever a damaged matrix record claimed, each row of the result must hold exactly ncols
        // elements.
        for (std::int16_t i = 1; i <= m->nrows(); ++i)
            EXPECT_EQ(m->row(i).count(), m->ncols());
    }
    memstream w;
    // The write's result is not checked: it only has to run on the half-built object without
    // crashing.
    w.writeobject(obj.get());
}

// Reasons quote the record's own counts as signed numbers, so a negative count shows as -1 rather
// than being clamped.
const damagecase damagecases[] = {
    {"VectorCountAboveLimit", "ED2C 0300 0200 0100 EC2C 0000000000000000",
     "vector holds 3 items but has room for 2"},
    {"VectorCountNegative", "ED2C FFFF 0000 0100", "vector holds -1 items but has room for 0"},
    {"VectorCountAboveTheCap", "ED2C FD3F FF7F 0100",
     "vector holds 16381 items but has room for 16380"},
    {"CollectionCountAboveLimit", "3200 0200 0100 0100 0000 0000",
     "collection holds 2 items but has room for 1"},
    {"VectorElementIsAVector", "ED2C 0100 0100 0100 ED2C 0000 0000 0100",
     "vector element 1 is not a real"},
    {"VectorElementMissing", "ED2C 0200 0200 0100 EC2C 0000000000000000 0000",
     "vector element 2 is missing"},
    {"MatrixRowsNegative", "EE2C FFFF 0100", "matrix of -1 x 1"},
    {"MatrixColumnsAboveTheCap", "EE2C 0100 FD3F", "matrix of 1 x 16381"},
    {"MatrixRowShorterThanColumns",
     "EE2C 0200 0200 ED2C 0100 0100 0100 EC2C 0000000000000000"
     "               ED2C 0200 0200 0100 EC2C 0000000000000000 EC2C 0000000000000000",
     "matrix row 1 holds 1 elements instead of 2"},
    {"MatrixRowLongerThanColumns",
     "EE2C 0100 0100 ED2C 0200 0200 0100 EC2C 0000000000000000 EC2C 0000000000000000",
     "matrix row 1 holds 2 elements instead of 1"},
    {"MatrixRowMissing", "EE2C 0100 0100 0000", "matrix row 1 is missing"},
    {"MatrixRowIsAnElement", "EE2C 0100 0100 EC2C 0000000000000000",
     "matrix row 1 is not a vector"},
};

// Each instance is named after its case, so a failure reads as
// Records/damagedrecordtest.IsMarkedDamagedWithItsReason/<name>.
INSTANTIATE_TEST_SUITE_P(Records, damagedrecordtest, ::testing::ValuesIn(damagecases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(vectorrecordtest, MatrixWithFewerRowsThanItsCountEndsEarly)
{
    // Three rows announced, two stored: reading stops at the third, and the
    // status alone tells why (a mark after the failure would only describe zeros).
    memstream s(hexbytes("EE2C 0300 0100"
                         "ED2C 0100 0100 0100 EC2C 000000000000F03F"
                         "ED2C 0100 0100 0100 EC2C 0000000000000040"));
    auto m = readas<dynamat>(s);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(s.status(), stream_end_of_file);
    EXPECT_FALSE(s.damaged());
    // Only the rows read in full are kept.
    ASSERT_EQ(m->nrows(), 2);
    EXPECT_EQ(m->get(2, 1), 2.0);
}

TEST_F(vectorrecordtest, CutVectorReadsZerosAfterTheCut)
{
    // The third element record stops short of its eight value bytes.
    memstream s(hexbytes("ED2C 0300 0300 0100 EC2C 000000000000F03F EC2C 0000"));
    auto v = readas<dynavec>(s);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(s.status(), stream_end_of_file);
    EXPECT_FALSE(s.damaged()); // the status tells it all
    // The count keeps the stated 3 even though only one value arrived; the rest read as 0.0.
    ASSERT_EQ(v->count(), 3);
    EXPECT_EQ(v->get(1), 1.0);
    EXPECT_EQ(v->get(2), 0.0);
    EXPECT_EQ(v->get(3), 0.0);
}

// A vector's elements are made before they are read and are not cleared
// first: each must still be filled exactly once, with 0.0 where the record
// could not give a value. A vector of the same size read and freed just
// before leaves its values where the next one's elements are likely to land.
TEST_F(vectorrecordtest, ElementsThatCannotBeReadAreZeroWhereverTheFaultIs)
{
    const double values[] = {1.5, -2.0, 3.25, 4.0};
    // Element records are built from encode_i16 and encode_f64 rather than hex: a 2-byte type
    // number then an 8-byte value, ten bytes each.
    const bytevector head = hexbytes("ED2C 0400 0400 0100");
    std::vector<bytevector> elements;
    for (double x : values) {
        bytevector b(10);
        encode_i16(b.data(), realitem_number);
        encode_f64(b.data() + 2, x);
        elements.push_back(b);
    }
    const bytevector whole = concat({head, elements[0], elements[1], elements[2], elements[3]});
    // The status and the elements of the vector that bytes hold.
    const auto readback = [&](const bytevector& bytes) {
        {
            // Reading the complete vector first, in its own scope so it is freed, is what makes an
            // element left unfilled show a stale value instead of 0.0.
            memstream stale(whole);
            EXPECT_NE(readas<dynavec>(stale), nullptr);
        }
        memstream s(bytes);
        const auto v = readas<dynavec>(s);
        std::vector<double> got;
        // A null vector leaves got empty, which can never equal the four expected values.
        if (v != nullptr) got.assign(v->begin(), v->end());
        return std::make_pair(s.status(), got);
    };

    // Element p replaced by another record; a read that failed reads no more.
    const struct {
        const char* name;
        const char* hex;
        bool fails;
    } faults[] = {
        {"missing", "0000", false},
        {"a vector", "ED2C 0000 0000 0100", false},
        {"unregistered", "3930", true},
    };
    for (std::size_t p = 0; p < 4; ++p)
        for (const auto& fault : faults) {
            bytevector bytes = head;
            for (std::size_t k = 0; k < 4; ++k) {
                const bytevector& record = k == p ? hexbytes(fault.hex) : elements[k];
                bytes.insert(bytes.end(), record.begin(), record.end());
            }
            std::vector<double> expected(values, values + 4);
            // For p = 1 the unregistered fault expects {1.5, 0.0, 0.0, 0.0}, while a missing
            // element expects {1.5, 0.0, 3.25, 4.0}.
            for (std::size_t k = p; k < 4; ++k)
                if (k == p || fault.fails) expected[k] = 0.0;
            const auto [status, got] = readback(bytes);
            EXPECT_EQ(status, fault.fails ? stream_unknown_number : stream_ok) << fault.name;
            EXPECT_EQ(got, expected) << "element " << p + 1 << " " << fault.name;
        }

    // The record cut after each of its bytes.
    for (std::size_t cut = head.size(); cut < whole.size(); ++cut) {
        // Elements whose ten bytes all arrived keep their values: a cut at 8 + 15 = 23 bytes gives
        // complete = 1, so only 1.5 survives.
        const std::size_t complete = (cut - head.size()) / 10;
        std::vector<double> expected(4, 0.0);
        std::copy(values, values + complete, expected.begin());
        const auto [status, got] = readback(bytevector(whole.begin(), whole.begin() + cut));
        // Even a cut exactly between two element records is an end of file, since four elements
        // were stated.
        EXPECT_EQ(status, stream_end_of_file) << cut;
        EXPECT_EQ(got, expected) << "cut after " << cut << " bytes";
    }
}

TEST_F(vectorrecordtest, HugeMatrixCountsInATinyFileEndQuickly)
{
    // 16380 x 16380 announced in six bytes: reading stops at the first row.
    memstream s(hexbytes("EE2C FC3F FC3F"));
    auto m = readas<dynamat>(s);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(s.status(), stream_end_of_file);
    // Sizes within the cap are not damage; the short input alone ends the read, at end of file and
    // with no row kept.
    EXPECT_EQ(m->nrows(), 0);
    EXPECT_FALSE(s.damaged());
}

TEST_F(vectorrecordtest, UnregisteredElementNumberGivesMinusFive)
{
    memstream s(hexbytes("ED2C 0100 0100 0100 3930 0000000000000000"));
    auto v = readas<dynavec>(s);
    ASSERT_NE(v, nullptr);
    // The unregistered number comes back through info(), and the element it should have filled
    // stays 0.0.
    EXPECT_EQ(s.status(), stream_unknown_number);
    EXPECT_EQ(s.info(), 12345);
    EXPECT_EQ(v->get(1), 0.0);
}

} // namespace
