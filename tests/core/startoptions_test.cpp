/*
 * Checks parse_start_options against a table of command lines. Each optionscase lists the
 * arguments after the program name and the startoptions they must give: the help and version
 * flags, the seed if one was read, the unrecognized arguments in their original order, and the
 * error text. A seed is accepted only as plain decimal digits that fit in 64 bits, given either as
 * a separate argument after --seed or after --seed=. A later seed replaces an earlier one. A
 * rejected value leaves seed empty and quotes the bad text in the error.
 */
#include "core/startoptions.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct optionscase {
    const char* what;
    std::vector<const char*> args; // without the program name
    bool help;
    bool version;
    std::optional<std::uint64_t> seed;
    std::vector<std::string> others;
    std::string error;
};

class StartOptions : public testing::TestWithParam<optionscase> {};

TEST_P(StartOptions, ReadsTheArgumentsAsAUserMeansThem)
{
    const optionscase& c = GetParam();
    // argv[0] holds a program name, as main would receive it, so the parser sees the real
    // arguments from index 1 onwards.
    std::vector<const char*> argv = {"program"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const startoptions o = parse_start_options(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(o.help, c.help);
    EXPECT_EQ(o.version, c.version);
    EXPECT_EQ(o.seed, c.seed);
    EXPECT_EQ(o.others, c.others);
    EXPECT_EQ(o.error, c.error);
}

// The start shared by every rejected-seed message; each row appends the offending text in single
// quotes, e.g. '-1' or '' for an empty value.
const std::string bad = "--seed needs a whole number from 0 to 18446744073709551615, not ";

INSTANTIATE_TEST_SUITE_P(
    Table, StartOptions,
    testing::Values(
        optionscase{"none", {}, false, false, std::nullopt, {}, ""},
        optionscase{"seed apart", {"--seed", "42"}, false, false, 42, {}, ""},
        optionscase{"seed joined", {"--seed=0"}, false, false, 0, {}, ""},
        optionscase{"largest seed",
                    {"--seed", "18446744073709551615"},
                    false,
                    false,
                    18446744073709551615ull,
                    {},
                    ""},
        optionscase{"last seed counts", {"--seed", "1", "--seed=2"}, false, false, 2, {}, ""},
        optionscase{"help and version", {"--version", "-h"}, true, true, std::nullopt, {}, ""},
        optionscase{"others kept in order",
                    {"-platform", "offscreen", "--seed", "3"},
                    false,
                    false,
                    3,
                    {"-platform", "offscreen"},
                    ""},
        optionscase{"seed too large",
                    {"--seed", "18446744073709551616"},
                    false,
                    false,
                    std::nullopt,
                    {},
                    bad + "'18446744073709551616'"},
        optionscase{
            "negative seed", {"--seed", "-1"}, false, false, std::nullopt, {}, bad + "'-1'"},
        optionscase{
            "seed with a tail", {"--seed=12x"}, false, false, std::nullopt, {}, bad + "'12x'"},
        optionscase{"empty seed", {"--seed="}, false, false, std::nullopt, {}, bad + "''"},
        optionscase{"plus sign", {"--seed", "+5"}, false, false, std::nullopt, {}, bad + "'+5'"},
        optionscase{"seed without its number",
                    {"--seed"},
                    false,
                    false,
                    std::nullopt,
                    {},
                    "--seed needs a number"}),
    [](const testing::TestParamInfo<optionscase>& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so the spaces in
        // each row's description become underscores.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

} // namespace
