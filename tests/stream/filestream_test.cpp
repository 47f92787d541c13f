#include "stream/filestream.hpp"

#include <cerrno>

#include "stream/memstream.hpp"
#include "streamtest.hpp"
#include "support/file_size_limit.hpp"
#include "vectors/dynamat.hpp"

namespace {

bytevector recordof(const object& obj)
{
    memstream s;
    s.writeobject(&obj);
    return s.bytes();
}

// A matrix of rows x cols, element (i, j) = i / 2 - j / 3.
std::unique_ptr<dynamat> filledmatrix(std::int16_t rows, std::int16_t cols)
{
    auto m = std::make_unique<dynamat>(rows, cols);
    for (std::int16_t i = 1; i <= rows; ++i)
        for (std::int16_t j = 1; j <= cols; ++j)
            m->put(i, j, i * 0.5 - j / 3.0);
    return m;
}

// A matrix record larger than the stream's buffer, so transfers cross its edge.
std::unique_ptr<dynamat> bigmatrix() { return filledmatrix(170, 80); }

// A record of several megabytes: long runs of reads and of writes go through
// the stream's second thread.
std::unique_ptr<dynamat> hugematrix() { return filledmatrix(600, 700); }

TEST_F(filestreamtest, OpenFailuresGiveMinusTwoWithTheSystemError)
{
    writefile(dir / "plain", hexbytes("00"));
    const struct {
        std::filesystem::path path;
        streammode mode;
        int err;
    } cases[] = {
        {dir / "missing" / "net.ann", streammode::create, ENOENT},
        {dir / "plain" / "net.ann", streammode::create, ENOTDIR},
        {dir / "absent.ann", streammode::read, ENOENT},
        {dir / "absent.ann", streammode::readwrite, ENOENT},
    };
    for (const auto& c : cases) {
        filestream s(c.path, c.mode);
        EXPECT_FALSE(s.is_open()) << c.path;
        EXPECT_EQ(s.status(), stream_open_error) << c.path;
        EXPECT_EQ(s.info(), c.err) << c.path;
        EXPECT_EQ(s.get_i16(), 0);
        EXPECT_EQ(s.status(), stream_open_error);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.ann"));
}

TEST_F(filestreamtest, ReadingAFolderGivesMinusOne)
{
    filestream s(dir, streammode::read);
    ASSERT_TRUE(s.is_open());
    EXPECT_EQ(s.readobject(), nullptr);
    EXPECT_EQ(s.status(), stream_sys_error);
    EXPECT_EQ(s.info(), EISDIR);
}

// Bytes 0, 1, 2, ... (mod 251) of the given length.
bytevector counting(std::size_t n)
{
    bytevector b(n);
    for (std::size_t k = 0; k < n; ++k)
        b[k] = static_cast<std::uint8_t>(k % 251);
    return b;
}

// Reading far enough that the next buffer is already being read, then
// writing: the write lands where reading stopped, and reading goes on after
// it. Each switch at a point inside and at the edge of a buffer.
TEST_F(filestreamtest, SwitchingBetweenLongReadsAndWritesKeepsThePosition)
{
    const std::size_t size = 4 * filestream::pipe_buffer_size + 12345;
    for (const std::size_t at :
         {filestream::pipe_start + 1000, filestream::pipe_start + filestream::pipe_buffer_size,
          size - 100}) {
        const bytevector original = counting(size);
        writefile(dir / "rw.stm", original);
        bytevector expected = original;
        {
            filestream s(dir / "rw.stm", streammode::readwrite);
            bytevector head(at);
            s.read(head.data(), at);
            EXPECT_EQ(head, bytevector(original.begin(), original.begin() + at)) << at;
            EXPECT_EQ(s.remaining(), size - at) << at;
            s.put_u8(0xEE);
            s.put_u8(0xFF);
            expected[at] = 0xEE;
            expected[at + 1] = 0xFF;
            EXPECT_EQ(s.get_u8(), original[at + 2]) << at;
            EXPECT_EQ(s.remaining(), size - at - 3) << at;
            // A long write after it, past the end of the file.
            const bytevector tail = counting(2 * filestream::pipe_buffer_size + 7);
            s.write(tail.data(), tail.size());
            expected.resize(at + 3);
            expected.insert(expected.end(), tail.begin(), tail.end());
            if (expected.size() < size)
                expected.insert(expected.end(),
                                original.begin() + static_cast<long>(expected.size()),
                                original.end());
            s.close();
            EXPECT_EQ(s.status(), stream_ok) << at;
        }
        EXPECT_EQ(readfile(dir / "rw.stm"), expected) << at;
    }
}

// A write past the file-size limit of the process is the system's refusal
// (-1 with EFBIG), not a full device: the disk has room. Refused by the
// stream's own thread (a limit within the first megabyte) or by its second
// one; the failure shows at close at the latest.
TEST_F(filestreamtest, WritePastTheFileSizeLimitFailsWithMinusOneAndEfbig)
{
    const auto m = hugematrix();
    for (const rlim_t room :
         {rlim_t{0}, rlim_t{1000}, rlim_t{filestream::pipe_start + 100000}, rlim_t{4000000}}) {
        filestream w(dir / "limited.stm", streammode::create);
        with_file_size_limit(room, [&] {
            w.writeobject(m.get());
            w.close();
        });
        EXPECT_EQ(w.status(), stream_sys_error) << room;
        EXPECT_EQ(w.info(), EFBIG) << room;
    }
}

// A record larger than the stream's buffer, so transfers cross its edge, and
// one of megabytes, whose long runs of reads and writes go through the
// stream's second thread.
TEST_F(filestreamtest, LargeMatrixGoesThroughTheFileUnchanged)
{
    for (const auto make : {bigmatrix, hugematrix}) {
        const auto m = make();
        const bytevector expected = recordof(*m);
        ASSERT_GT(expected.size(), make == hugematrix
                                       ? filestream::pipe_start + 3 * filestream::pipe_buffer_size
                                       : 2 * filestream::buffer_size);
        {
            writefile(dir / "m.stm", hexbytes("01020304")); // create truncates
            filestream w(dir / "m.stm", streammode::create);
            w.writeobject(m.get());
            w.close();
            EXPECT_EQ(w.status(), stream_ok);
        }
        EXPECT_EQ(readfile(dir / "m.stm"), expected);

        filestream r(dir / "m.stm", streammode::read);
        EXPECT_EQ(r.remaining(), expected.size());
        const std::unique_ptr<object> back = r.readobject();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(r.status(), stream_ok);
        EXPECT_FALSE(r.damaged());
        EXPECT_EQ(r.remaining(), 0u);
        EXPECT_EQ(recordof(*back), expected);
        EXPECT_EQ(r.get_u8(), 0); // the end of the file
        EXPECT_EQ(r.status(), stream_end_of_file);
    }
}

// Cut several buffers into a long read: the end of the file comes through
// the second thread as it does without it.
TEST_F(filestreamtest, CutLongFileGivesMinusThreeAndZeros)
{
    bytevector bytes = recordof(*hugematrix());
    const std::size_t cut = filestream::pipe_start + 2 * filestream::pipe_buffer_size + 5;
    bytes.resize(cut);
    writefile(dir / "cut.stm", bytes);
    filestream r(dir / "cut.stm", streammode::read);
    const std::unique_ptr<object> back = r.readobject();
    EXPECT_EQ(r.status(), stream_end_of_file);
    ASSERT_NE(back, nullptr);
    const auto& m = dynamic_cast<const dynamat&>(*back);
    const int complete = static_cast<int>((cut - 6) / (8 + 10 * 700));
    ASSERT_EQ(m.nrows(), complete + 1);
    EXPECT_EQ(m.get(static_cast<std::int16_t>(complete), 700), complete * 0.5 - 700 / 3.0);
    EXPECT_EQ(m.get(static_cast<std::int16_t>(complete + 1), 700), 0.0);
}

TEST_F(filestreamtest, ReadWriteModeContinuesAtTheSamePosition)
{
    writefile(dir / "rw.stm", hexbytes("0100 0200 0300"));
    {
        filestream s(dir / "rw.stm", streammode::readwrite);
        EXPECT_EQ(s.get_i16(), 1);
        s.put_i16(20); // over the 2
        EXPECT_EQ(s.get_i16(), 3);
        s.put_i16(40); // appended
        EXPECT_EQ(s.remaining(), 0u);
        s.close();
        EXPECT_EQ(s.status(), stream_ok);
    }
    EXPECT_EQ(readfile(dir / "rw.stm"), hexbytes("0100 1400 0300 2800"));
}

TEST_F(filestreamtest, DestructionWritesWhatIsBuffered)
{
    {
        filestream s(dir / "d.stm", streammode::create);
        s.put_i16(11402);
    }
    EXPECT_EQ(readfile(dir / "d.stm"), hexbytes("8A2C"));
}

TEST_F(filestreamtest, FullDeviceFailsWithMinusFourAtFlush)
{
    filestream s("/dev/full", streammode::create);
    ASSERT_TRUE(s.is_open());
    s.put_i16(1);
    EXPECT_EQ(s.status(), stream_ok); // still in the buffer
    s.flush();
    EXPECT_EQ(s.status(), stream_short_write);
    EXPECT_EQ(s.info(), 0);
}

TEST_F(filestreamtest, FullDeviceFailsWithMinusFourOnALargeWrite)
{
    filestream s("/dev/full", streammode::create);
    s.writeobject(bigmatrix().get());
    EXPECT_EQ(s.status(), stream_short_write);
    s.sync();
    s.close();
    EXPECT_EQ(s.status(), stream_short_write);
}

TEST_F(filestreamtest, ClosedStreamRefusesTransfers)
{
    filestream s(dir / "c.stm", streammode::create);
    s.close();
    EXPECT_EQ(s.status(), stream_ok);
    s.put_i16(1);
    EXPECT_EQ(s.status(), stream_sys_error);
    EXPECT_EQ(s.info(), EBADF);
}

} // namespace
