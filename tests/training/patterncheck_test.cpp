// What the training run's look at a pattern file says before it reads it.

#include <gtest/gtest.h>

#include "textfiles/textopen.hpp"
#include "training/patterncheck.hpp"
#include "training/patternset.hpp"
#include "trainingfixture.hpp"

namespace {

using outcome = patterncheck::outcome;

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
        if (!looked.ok()) return looked;
        return check_pattern_shape(file, count, 2, 1, true, [&](const std::string& q) {
            if (question) *question = q;
            return longer;
        });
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
        {"t\n2 0.5 0.8 1 0.1 10\n0 0 0 9\n", false, outcome::declined, ""},
        {"t\n2 0.5 0.8 1 0.1 10\n0 0 0 9\n", true, outcome::usable, ""},
    };
    for (const lookcase& c : cases) {
        const patterncheck looked = look(c.text, c.longer);
        EXPECT_EQ(looked.result(), c.result) << c.text;
        EXPECT_EQ(looked.why(), c.why) << c.text;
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

TEST_F(PatternCheck, AFileThatCannotBeReadIsUnreadableNotRefused)
{
    const patterncheck looked =
        check_pattern_shape(path("missing.dat"), 2, 2, 1, true, [](const std::string&) { return true; });
    EXPECT_EQ(looked.result(), outcome::unreadable);
    EXPECT_EQ(looked.why(), "");
}

TEST_F(PatternCheck, ReadingSplitsInputsFromDesiredOutputs)
{
    const std::string file = put("p.dat", "t\n2 0.5 0.8 1 0.1 10\n1 2 3 4\n5 6 7 8\n");
    textfile f;
    ASSERT_EQ(openread(f, file), 0);
    std::int16_t count = 0;
    ASSERT_TRUE(count_pattern_lines(f, count).ok());
    patternset set;
    ASSERT_EQ(read_patternset(f, count, 3, 1, nullptr, set), readoutcome::read);
    f.close();
    ioresult();
    ASSERT_EQ(set.count(), 2);
    EXPECT_EQ(set.inputs->ncols(), 3);
    EXPECT_EQ(set.inputs->get(2, 3), 7.0);
    EXPECT_EQ(set.desired->ncols(), 1);
    EXPECT_EQ(set.desired->get(1, 1), 4.0);
    EXPECT_EQ(set.desired->get(2, 1), 8.0);
}

TEST_F(PatternCheck, ATokenThatIsNoNumberFailsTheReadAndLeavesNoPatterns)
{
    const std::string file = put("p.dat", "t\n2 0.5 0.8 1 0.1 10\n1 2 3\n4 five 6\n");
    textfile f;
    ASSERT_EQ(openread(f, file), 0);
    std::int16_t count = 0;
    ASSERT_TRUE(count_pattern_lines(f, count).ok());
    patternset set;
    EXPECT_EQ(read_patternset(f, count, 2, 1, nullptr, set), readoutcome::unreadable);
    f.close();
    ioresult();
    EXPECT_EQ(set.count(), 0);
}

} // namespace
