/*
 * Tests textfile, a buffered text handle that is closed, reading or writing, together with
 * openread, openappend and openrewrite, which set that mode. Reading splits lines on CR, LF or CR
 * LF, stops for good at Ctrl-Z, keeps at most 255 characters of a line and passes over blanks and
 * line ends between numbers. Errors do not throw: each leaves a code that ioresult returns and
 * clears, and while a code is pending reads give zero or empty text. Writes end lines with CR LF,
 * and opening refuses files whose open or writes could wait.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "textfiles/ioresult.hpp"
#include "textfiles/textfile.hpp"
#include "textfiles/textfixture.hpp"
#include "textfiles/textopen.hpp"

namespace {

class textfiletest : public textfixture {
protected:
    // Every line of a file, read as text lines until the end of the file.
    std::vector<std::string> lines_of(const std::string& bytes)
    {
        textfile f;
        EXPECT_EQ(openread(f, put("lines.txt", bytes)), 0);
        std::vector<std::string> lines;
        while (!f.eof())
            lines.push_back(f.read_line());
        f.close();
        return lines;
    }
};

using lines = std::vector<std::string>;

} // namespace

TEST_F(textfiletest, LineEndsAndEndOfFile)
{
    struct linecase {
        std::string bytes;
        lines expected;
    };
    // CR LF is one line end, but LF CR is two, and CR CR LF is a CR followed by a CR LF, so both
    // give an empty middle line. Other control characters stay in the line. A last line with no
    // end is still returned.
    const linecase cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},         // CR alone
        {"a\nb\n", {"a", "b"}},         // LF alone
        {"a\r\n\r\nb", {"a", "", "b"}}, // no final line end
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a \t\x01\r\n", {"a \t\x01"}},
        {"a\r\nb\x1a\r\nc\r\n", {"a", "b"}}, // Ctrl-Z ends the file
        {"\x1az\r\n", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(lines_of(c.bytes), c.expected);
        EXPECT_EQ(ioresult(), 0);
    }
}

TEST_F(textfiletest, LineEndSplitAcrossTheBufferIsOneLineEnd)
{
    // buffer_size - 1 x's leave the CR as the last byte of the first buffer and the LF as the
    // first byte of the next. Reading must still join them into one end, or an empty line would
    // appear between the two lines. The long line is compared only up to max_line, the most that
    // read_line keeps.
    const std::string first(textfile::buffer_size - 1, 'x');
    const lines got = lines_of(first + "\r\ny\r\n");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], first.substr(0, textfile::max_line));
    EXPECT_EQ(got[1], "y");
}

TEST_F(textfiletest, ReadLineKeeps255CharactersAndSkipsTheRest)
{
    // read_line keeps 255 of the 300 characters and throws away the rest up to the line end, so
    // the next read starts on "next".
    const std::string title(300, 't');
    const lines got = lines_of(title + "\r\nnext\r\n");
    EXPECT_EQ(got, (lines{title.substr(0, 255), "next"}));
}

TEST_F(textfiletest, NumberReadsPassOverLineEndsAndGiveZeroAtTheEnd)
{
    textfile f;
    // The literal is split after \x01 so the 4 is not swallowed into the hex escape. The test then
    // shows that \x01, like blanks and line ends, is passed over before a number.
    ASSERT_EQ(openread(f, put("n.dat", "  7\r\n\t\r\n -2.5e1\t+3\n\x01"
                                       "4 ")),
              0);
    EXPECT_EQ(f.read_int(), 7);
    EXPECT_EQ(f.read_real(), -25.0);
    EXPECT_EQ(f.read_real(), 3.0);
    EXPECT_EQ(f.read_int(), 4);
    // Past the last number, reads give 0 with no error code.
    EXPECT_EQ(f.read_real(), 0.0);
    EXPECT_EQ(f.read_int(), 0);
    EXPECT_EQ(ioresult(), 0);
    EXPECT_TRUE(f.eof());
}

TEST_F(textfiletest, BadTokenLeavesErrorPendingAndBlocksReads)
{
    textfile f;
    const std::string longtoken(65, '1');
    ASSERT_EQ(openread(f, put("n.dat", "x 5 " + longtoken + " 6 70000 8\r\n")), 0);
    // "x" is a bad token: the read gives 0 and leaves code 106 pending.
    EXPECT_EQ(f.read_real(), 0.0);
    EXPECT_EQ(io_pending(), 106);
    EXPECT_EQ(f.read_real(), 0.0); // blocked: the 5 stays unread
    // While the code is pending, read_line gives "" and eof reports true even though the file
    // holds more.
    EXPECT_EQ(f.read_line(), "");
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(ioresult(), 106);
    // ioresult cleared the code, so reading resumes at the token after "x".
    EXPECT_EQ(f.read_real(), 5.0);
    EXPECT_EQ(f.read_real(), 0.0); // too long, taken whole
    EXPECT_EQ(ioresult(), 106);
    // The 65-character token was taken whole, so the next token is 6, not a leftover run of 1s.
    EXPECT_EQ(f.read_int(), 6);
    EXPECT_EQ(f.read_int(), 0); // beyond 16 bits
    EXPECT_EQ(ioresult(), 106);
    EXPECT_EQ(f.read_int(), 8);
}

TEST_F(textfiletest, CtrlZIsNeverReadPast)
{
    textfile f;
    // Ctrl-Z mid-line stops reading: the 3 after it is never seen, and the third read gives 0 with
    // no code. After readln the handle is at both eof and eoln.
    ASSERT_EQ(openread(f, put("z.dat", "1 2\x1a 3\r\n")), 0);
    EXPECT_EQ(f.read_real(), 1.0);
    EXPECT_EQ(f.read_real(), 2.0);
    EXPECT_EQ(f.read_real(), 0.0);
    EXPECT_EQ(ioresult(), 0);
    f.readln();
    EXPECT_TRUE(f.eof());
    EXPECT_TRUE(f.eoln());
}

TEST_F(textfiletest, ResetRewindsToTheFirstLine)
{
    textfile f;
    ASSERT_EQ(openread(f, put("r.dat", "one\r\ntwo\r\n")), 0);
    f.readln();
    EXPECT_EQ(f.read_line(), "two");
    // reset on a reading handle rewinds to the first byte and returns true.
    ASSERT_TRUE(f.reset());
    EXPECT_EQ(f.read_line(), "one");
}

TEST_F(textfiletest, WritesEndLinesWithCrLf)
{
    textfile f;
    ASSERT_EQ(openrewrite(f, path("w.log")), 0);
    // Only writeln adds CR LF, and close adds nothing. write_real(0.125, 8, 2) gives the same "
    // 0.13" as format_real's table, and write_int pads -5 to width 4.
    f.write("ab");
    f.writeln();
    f.write_real(0.125, 8, 2);
    f.write_int(-5, 4);
    f.close();
    EXPECT_EQ(ioresult(), 0);
    EXPECT_EQ(f.mode(), filemode::closed);
    EXPECT_EQ(contents("w.log"), "ab\r\n    0.13  -5");
}

TEST_F(textfiletest, WrongModeRecordsItsCode)
{
    textfile closed;
    // Each wrong-mode call sets its own code, and ioresult clears it between checks. A closed
    // handle gives 103 for reading, writing and closing alike. Writing to a reading handle gives
    // 105, and reading from a writing handle gives 104.
    closed.read_real();
    EXPECT_EQ(ioresult(), 103);
    closed.write("x");
    EXPECT_EQ(ioresult(), 103);
    closed.close();
    EXPECT_EQ(ioresult(), 103);

    textfile reading;
    ASSERT_EQ(openread(reading, put("in.dat", "1\r\n")), 0);
    reading.write("x");
    EXPECT_EQ(ioresult(), 105);
    reading.writeln();
    EXPECT_EQ(ioresult(), 105);

    textfile writing;
    ASSERT_EQ(openrewrite(writing, path("out.log")), 0);
    writing.readln();
    EXPECT_EQ(ioresult(), 104);
    // eof on a writing handle is itself a wrong-mode call: it returns true and sets 104 again.
    EXPECT_TRUE(writing.eof());
    EXPECT_EQ(ioresult(), 104);
}

TEST_F(textfiletest, FullDiskFailsAtFlushAndClose)
{
    textfile f;
    // /dev/full opens but refuses every write. A short write waits in the buffer with no code
    // until flush sends it, and flush then leaves 101.
    ASSERT_EQ(openrewrite(f, "/dev/full"), 0);
    f.write("small");
    EXPECT_EQ(io_pending(), 0); // still in the buffer
    f.flush();
    EXPECT_EQ(ioresult(), 101);

    f.write("small");
    // close sends what is left and fails the same way, yet the handle still ends closed, so it can
    // be opened again at once.
    f.close();
    EXPECT_EQ(ioresult(), 101);
    EXPECT_EQ(f.mode(), filemode::closed);

    ASSERT_EQ(openrewrite(f, "/dev/full"), 0);
    // More than buffer_size bytes makes write send a full buffer by itself, so the error appears
    // without any flush.
    f.write(std::string(textfile::buffer_size + 1, 'x')); // fills the buffer twice
    EXPECT_EQ(ioresult(), 101);
    f.close();
}

TEST_F(textfiletest, OpeningFailuresGiveTheirCodes)
{
    const std::string plain = put("plain.txt", "x");
    textfile f;
    // Each opener has its own failure code: 1 for openread, 3 for openappend and 2 for
    // openrewrite. A failed open leaves the handle closed and sets no ioresult code.
    EXPECT_EQ(openread(f, path("missing.dat")), 1);
    EXPECT_EQ(f.mode(), filemode::closed);
    EXPECT_EQ(openread(f, path("")), 1); // the folder itself
    EXPECT_EQ(openread(f, ""), 1);
    EXPECT_EQ(openread(f, plain + std::string("\0x", 2)), 1); // not a shorter name
    EXPECT_EQ(openappend(f, path("missing.log")), 3);
    EXPECT_EQ(openappend(f, path("")), 3);
    EXPECT_EQ(openrewrite(f, path("nodir/x.log")), 2);
    EXPECT_EQ(openrewrite(f, plain + "/x.log"), 2);
    EXPECT_EQ(f.mode(), filemode::closed);
    EXPECT_EQ(ioresult(), 0);
}

TEST_F(textfiletest, OnlyRegularFilesAreOpenedForReadingAndNeverBlock)
{
    // Reading accepts only regular files, following links: a FIFO, a link to /dev/zero and
    // /dev/null itself all give 1, while a link to a plain file opens.
    const std::string fifo = path("pipe.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string tozero = path("zero.dat");
    std::filesystem::create_symlink("/dev/zero", tozero);
    const std::string toplain = path("link.dat");
    std::filesystem::create_symlink(put("plain.dat", "1 2\r\n"), toplain);
    textfile f;
    EXPECT_EQ(openread(f, fifo), 1); // a writer never comes: the open must not wait
    EXPECT_EQ(openread(f, tozero), 1);
    EXPECT_EQ(openread(f, "/dev/null"), 1);
    EXPECT_EQ(openread(f, toplain), 0);
    EXPECT_EQ(f.read_int(), 1);
    // Reads go on blocking as usual once open: nothing was left non-blocking.
    EXPECT_EQ(f.read_int(), 2);
    f.close();
    EXPECT_EQ(openrewrite(f, "/dev/null"), 0); // devices may still be written
    f.close();
    EXPECT_EQ(ioresult(), 0);
}

// A log is opened only where no write can wait: a regular file or a device
// that never blocks. A FIFO (with a reader or without one, which would hold an
// ordinary open until one came) or a terminal is refused, and no open waits:
// one that does ends the test by SIGALRM instead of hanging it.
TEST_F(textfiletest, OnlyWhatNeverBlocksIsOpenedForWriting)
{
    const std::string lonely = path("lonely.log");
    ASSERT_EQ(::mkfifo(lonely.c_str(), 0600), 0);
    const std::string listened = path("listened.log");
    ASSERT_EQ(::mkfifo(listened.c_str(), 0600), 0);
    // Opening the FIFO's read end with O_NONBLOCK gives it a reader without waiting for a writer.
    const int reader = ::open(listened.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // A pseudo-terminal, unlocked by grantpt and unlockpt, whose slave name from ptsname gives a
    // terminal path to try.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string tty = ::ptsname(terminal);
    std::filesystem::create_symlink("/dev/null", path("null.log"));
    const std::string plain = put("plain.log", "old");

    const struct {
        const char* what;
        std::string name;
        bool opens;
    } cases[] = {
        {"a FIFO without a reader", lonely, false},
        {"a FIFO with a reader", listened, false},
        {"a terminal", tty, false},
        {"a folder", path(""), false},
        {"a regular file", plain, true},
        {"/dev/null", "/dev/null", true},
        {"a link to /dev/null", path("null.log"), true},
        {"/dev/zero", "/dev/zero", true},
        {"/dev/full", "/dev/full", true},
    };
    ::alarm(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        textfile f;
        // Refusals give 3 from openappend and 2 from openrewrite and leave the handle closed.
        // /dev/zero and /dev/full open for writing even though reading refuses /dev/zero.
        EXPECT_EQ(openappend(f, c.name), c.opens ? 0 : 3);
        EXPECT_EQ(f.mode(), c.opens ? filemode::writing : filemode::closed);
        EXPECT_EQ(openrewrite(f, c.name), c.opens ? 0 : 2);
        EXPECT_EQ(f.mode(), c.opens ? filemode::writing : filemode::closed);
        if (c.opens) f.close();
    }
    ::alarm(0);
    EXPECT_EQ(ioresult(), 0);
    // The refused rewrite must not have replaced the FIFO with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(lonely));
    ::close(reader);
    ::close(terminal);
}

TEST_F(textfiletest, SameasKnowsAFileUnderEveryName)
{
    const std::string data = put("xor.dat", "x");
    std::filesystem::create_hard_link(data, path("hard.log"));
    std::filesystem::create_symlink("xor.dat", path("soft.log"));
    put("other.log", "x");
    textfile f;
    // sameas compares files, not names. A hard link or a symbolic link to the open file matches,
    // while a file with the same content does not. A missing name gives false, and so does a
    // closed handle.
    EXPECT_FALSE(f.sameas(data)); // closed
    ASSERT_EQ(openread(f, data), 0);
    EXPECT_TRUE(f.sameas(data));
    EXPECT_TRUE(f.sameas(path("hard.log")));
    EXPECT_TRUE(f.sameas(path("soft.log")));
    EXPECT_FALSE(f.sameas(path("other.log")));
    EXPECT_FALSE(f.sameas(path("missing.log")));
    f.close();
}

TEST_F(textfiletest, LongNamesAreUsedWhole)
{
    const std::string name(120, 'n');
    textfile f;
    ASSERT_EQ(openrewrite(f, path(name)), 0);
    // The whole 120-character name is kept. The 79-character prefix names no file, so opening it
    // fails, which shows the name was not shortened.
    EXPECT_EQ(f.name(), path(name));
    f.write("x");
    f.close();
    EXPECT_EQ(contents(name), "x");
    EXPECT_EQ(openread(f, path(name.substr(0, 79))), 1);
}

TEST_F(textfiletest, AppendWritesAtTheEndAndRewriteEmpties)
{
    put("a.log", "a\r\n");
    textfile f;
    // openappend keeps the old bytes and writes after them; openrewrite empties the file first.
    ASSERT_EQ(openappend(f, path("a.log")), 0);
    f.write("b");
    f.close();
    EXPECT_EQ(contents("a.log"), "a\r\nb");
    ASSERT_EQ(openrewrite(f, path("a.log")), 0);
    f.write("c");
    f.close();
    EXPECT_EQ(contents("a.log"), "c");
}

TEST_F(textfiletest, OpeningAnOpenHandleClosesItFirst)
{
    textfile f;
    ASSERT_EQ(openrewrite(f, path("first.log")), 0);
    f.write("kept");
    // Opening another file on an open handle first closes it, which sends "kept" to first.log
    // before second.dat is read.
    ASSERT_EQ(openread(f, put("second.dat", "s\r\n")), 0);
    EXPECT_EQ(contents("first.log"), "kept");
    EXPECT_EQ(f.read_line(), "s");
}

TEST_F(textfiletest, OpeningLeavesAnEarlierErrorPending)
{
    // A code pending before an open survives a successful open and is still what ioresult returns.
    set_io_error(106);
    textfile f;
    EXPECT_EQ(openread(f, put("d.dat", "1\r\n")), 0);
    EXPECT_EQ(ioresult(), 106);
}
