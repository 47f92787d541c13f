// What the training run's look at a pattern file says before it reads it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "textfiles/patternread.hpp"
#include "textfiles/textopen.hpp"
#include "training/patternlines.hpp"
#include "training/patterncheck.hpp"
#include "training/patternset.hpp"
#include "trainingfixture.hpp"

namespace {

using outcome = patterncheck::outcome;

// Each helper writes its text to a fresh file with put, opens it by name and counts with
// count_pattern_lines, which skips the title and parameter lines itself. After each close,
// ioresult is called and its value is not used.
class PatternCheck : public trainingfixture {
protected:
    // Counts the patterns of text and then checks their shape against a
    // network of 2 inputs and 1 output for training; longer lines are
    // answered with `longer`.
    patterncheck look(const std::string& text, bool longer, std::string* question = nullptr)
    {
        const std::string file = put("p.dat", text);
        textfile f;
        EXPECT_EQ(openread(f, file), 0);
        std::int16_t count = 0;
        patterncheck looked = count_pattern_lines(f, count);
        f.close();
        ioresult();
        // A failed count is returned as it stands, so the shape is never checked. For example,
        // "t\n0 0.5 ..." has no line after the parameter line, so the count itself gives "It holds
        // no patterns."
        if (!looked.ok()) return looked;
        // The callback receives the question about longer lines and answers with `longer`. It
        // copies the question out only when the caller passed somewhere to keep it.
        return check_pattern_shape(file, count, 2, 1, true, [&](const std::string& q) {
            if (question) *question = q;
            return longer;
        });
    }

    // Counts and reads the patterns of text, ninput inputs and 1 output each.
    readoutcome read_text(const std::string& text, int ninput, patternset& set)
    {
        const std::string file = put("r.dat", text);
        textfile f;
        EXPECT_EQ(openread(f, file), 0);
        std::int16_t count = 0;
        // read_patternset needs the count taken from the same file, so the count must succeed
        // before the read means anything.
        EXPECT_TRUE(count_pattern_lines(f, count).ok());
        const readoutcome r = read_patternset(f, count, ninput, 1, nullptr, set);
        f.close();
        ioresult();
        return r;
    }
};

struct lookcase {
    const char* text;
    bool longer; // the answer to the question about longer lines
    outcome result;
    const char* why;
};

TEST_F(PatternCheck, SaysWhetherTheLinesServeTheNetworkAndWhyNot)
{
    const lookcase cases[] = {
        {"t\n4 0.5 0.8 1 0.1 10\n0 0 0\n0 1 1\n", false, outcome::usable, ""},
        {"t\n0 0.5 0.8 1 0.1 10\n", false, outcome::refused, "It holds no patterns."},
        {"t\n2 0.5 0.8 1 0.1 10\n0 0 0\n0 1\n", false, outcome::refused,
         "Line 4 holds 2 numbers; the network needs 3 (2 inputs and 1 output)."},
        {"t\n2 0.5 0.8 1 0.1 10\n0 0 x\n", false, outcome::refused,
         "Line 3 holds \"x\", which is not a number."},
        {"t\n2 0.5 0.8 1 0.1 10\n0 0 0 9\n", false, outcome::declined,
         "Line 3 holds 4 numbers; the network takes 3 (2 inputs and 1 output)."},
        {"t\n2 0.5 0.8 1 0.1 10\n0 0 0 9\n", true, outcome::usable, ""},
    };
    for (const lookcase& c : cases) {
        const patterncheck looked = look(c.text, c.longer);
        EXPECT_EQ(looked.result(), c.result) << c.text;
        EXPECT_EQ(looked.why(), c.why) << c.text;
        // ok() holds for usable alone, so declined and refused both read as not ok.
        EXPECT_EQ(looked.ok(), c.result == outcome::usable) << c.text;
    }
}

TEST_F(PatternCheck, AsksAboutLongerLinesNamingTheFirst)
{
    std::string question;
    look("t\n2 0.5 0.8 1 0.1 10\n0 0 0\n0 1 1 7 7\n", true, &question);
    EXPECT_EQ(question, "Line 4 of " + path("p.dat") +
                            " holds 5 numbers; the network takes 3 (2 inputs and 1 output). Use "
                            "the first 3 numbers of every line?");
}

// An unopenable file is unreadable with an empty reason, unlike a refusal, which always gives one.
TEST_F(PatternCheck, AFileThatCannotBeReadIsUnreadableNotRefused)
{
    const patterncheck looked =
        check_pattern_shape(path("missing.dat"), 2, 2, 1, true, [](const std::string&) { return true; });
    EXPECT_EQ(looked.result(), outcome::unreadable);
    EXPECT_EQ(looked.why(), "");
}

TEST_F(PatternCheck, ReadingSplitsInputsFromDesiredOutputs)
{
    patternset set;
    // With 3 inputs, "1 2 3 4" splits into inputs 1 2 3 and desired output 4. Both matrices are
    // 1-based, so inputs(2,3) is the 7 of "5 6 7 8".
    ASSERT_EQ(read_text("t\n2 0.5 0.8 1 0.1 10\n1 2 3 4\n5 6 7 8\n", 3, set), readoutcome::read);
    ASSERT_EQ(set.count(), 2);
    EXPECT_EQ(set.inputs->ncols(), 3);
    EXPECT_EQ(set.inputs->get(2, 3), 7.0);
    EXPECT_EQ(set.desired->ncols(), 1);
    EXPECT_EQ(set.desired->get(1, 1), 4.0);
    EXPECT_EQ(set.desired->get(2, 1), 8.0);
}

TEST_F(PatternCheck, ATokenThatIsNoNumberFailsTheReadAndLeavesNoPatterns)
{
    patternset set;
    // The first pattern line is valid, yet the set ends empty: a failed read keeps no partial
    // patterns.
    EXPECT_EQ(read_text("t\n2 0.5 0.8 1 0.1 10\n1 2 3\n4 five 6\n", 2, set), readoutcome::unreadable);
    EXPECT_EQ(set.count(), 0);
}

// The count reads lines by itself; it must count what the toolkit's reader
// counts, or the matrix and the file would disagree.
TEST_F(PatternCheck, CountsTheLinesTheReaderCounts)
{
    // The texts cover CRLF and bare CR line ends, blank and whitespace-only lines, control and
    // high bytes, a last line with no line end, and a file with no pattern lines at all.
    const char* texts[] = {
        "t\np\n1 2\n3 4\n",
        "t\r\np\r\n1 2\r\n\r\n   \r\n3 4",
        "t\rp\r1 2\r\r3 4\r",
        "t\np\n\t\n1\n \x1a 5 6\n7 8\n",
        "t\np\n\x80\n\x01\x02\n9\n",
        "only a title",
    };
    for (const char* text : texts) {
        const std::string file = put("c.dat", text);
        textfile f;
        ASSERT_EQ(openread(f, file), 0);
        // Skipping the title and parameter lines lets countlines count only pattern lines, the
        // same lines count_pattern_lines counts from the file's start.
        f.readln();
        f.readln();
        const std::int16_t reader = countlines(f);
        f.close();
        ioresult();
        ASSERT_EQ(openread(f, file), 0);
        // Starting at -1 would show a count that was never written. A failed count is compared as
        // 0, and a count of zero must itself fail.
        std::int16_t count = -1;
        const patterncheck looked = count_pattern_lines(f, count);
        f.close();
        ioresult();
        EXPECT_EQ(looked.ok() ? count : 0, reader) << text;
        EXPECT_EQ(looked.ok(), reader > 0) << text;
    }
}

// Five gigabytes of zero bytes after the start of a pattern (a sparse file,
// made at once): refused by the count and by the measure after reading a
// megabyte, naming the file and the line, never read whole.
TEST_F(PatternCheck, AHugeLineIsRefusedAtOnceNamingTheFile)
{
    const std::string file = put("huge.dat", "t\n2 0.5 0.8 1 0.1 10\n0 1 ");
    // resize_file pads the third line with zero bytes up to 5 << 30 bytes. The file is sparse, so
    // making it takes no time, and the line has no end within the 1048576-character limit.
    std::filesystem::resize_file(file, std::uintmax_t{5} << 30);
    const std::string why = "Line 3 of " + file + " is longer than 1048576 characters; no pattern line is.";

    textfile f;
    ASSERT_EQ(openread(f, file), 0);
    std::int16_t count = 0;
    const patterncheck counted = count_pattern_lines(f, count);
    f.close();
    ioresult();
    EXPECT_EQ(counted.result(), outcome::refused);
    EXPECT_EQ(counted.why(), why);

    const patterncheck measured =
        check_pattern_shape(file, 2, 2, 1, true, [](const std::string&) { return true; });
    EXPECT_EQ(measured.result(), outcome::refused);
    EXPECT_EQ(measured.why(), why);
    // read_desired_outputs gives no value for the same file rather than reading it.
    EXPECT_FALSE(read_desired_outputs(file, 2, 1, 2).has_value());
}

TEST_F(PatternCheck, TheCountStopsPastTheMostAMatrixHolds)
{
    std::string text = "t\np\n";
    // The loop runs from 0 to max_pattern_lines inclusive, one line past the most a matrix holds.
    // The expected message shows that this is 16380, the cap the collections keep.
    for (int k = 0; k <= max_pattern_lines; ++k)
        text += "1 0\n";
    // These 3 << 20 characters with no line end exceed the line limit. Because the reason is "more
    // than 16380" and not "longer than", the count must stop before it reaches them.
    text += std::string(3 << 20, 'x'); // never reached
    const std::string file = put("many.dat", text);
    textfile f;
    ASSERT_EQ(openread(f, file), 0);
    std::int16_t count = 0;
    const patterncheck looked = count_pattern_lines(f, count);
    f.close();
    ioresult();
    EXPECT_EQ(looked.result(), outcome::refused);
    EXPECT_EQ(looked.why(), "It holds more than 16380 patterns.");
}

TEST_F(PatternCheck, AFifoIsUnreadableWithoutWaiting)
{
    const std::string fifo = path("fifo.dat");
    // A plain open for reading of a FIFO with no writer blocks. Both checks must end with no
    // result instead of waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(check_pattern_shape(fifo, 1, 2, 1, true, [](const std::string&) { return true; })
                  .result(),
              outcome::unreadable);
    EXPECT_FALSE(read_class_names(fifo, 2).has_value());
}

} // namespace
