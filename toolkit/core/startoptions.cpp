/*
 * Turns the argument list into a startoptions value, and that value into an exit code and output
 * text. parse_start_options stops at the first bad --seed. answer_start_options ranks a usage
 * error above --help and --help above --version. A program calls it right after parsing and goes
 * on only when the exit code is -1.
 */
#include "core/startoptions.hpp"

#include <charconv>

namespace {

// Digits only: from_chars would take neither a sign nor blanks anyway, but
// the whole text must be the number.
bool parse_seed(std::string_view text, std::uint64_t& seed)
{
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // Both tests are needed. For "12x" from_chars stops at the letter and reports success with end
    // short of the text. A number above 2^64 - 1 gives result_out_of_range.
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

startoptions parse_start_options(int argc, const char* const* argv)
{
    startoptions options;
    constexpr std::string_view seedflag = "--seed";
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == seedflag || arg.starts_with("--seed=")) {
            std::string_view text;
            if (arg == seedflag) {
                if (k + 1 >= argc) {
                    options.error = "--seed needs a number";
                    // Arguments after this point are not read.
                    return options;
                }
                // The next argument is taken as the number even when it begins with "--".
                text = argv[++k];
            } else {
                // For "--seed=42" this skips the six letters of the flag and the "=", leaving
                // "42". "--seed=" leaves an empty text, which parse_seed refuses.
                text = arg.substr(seedflag.size() + 1);
            }
            std::uint64_t seed = 0;
            if (!parse_seed(text, seed)) {
                options.error =
                    "--seed needs a whole number from 0 to 18446744073709551615, not '" +
                    std::string(text) + "'";
                return options;
            }
            options.seed = seed;
        } else {
            options.others.emplace_back(arg);
        }
    }
    return options;
}

std::string start_options_help()
{
    return "  --seed N    start the random generator from N (0 to 18446744073709551615)\n"
           "              instead of the clock, so that a run can be repeated\n"
           "  --help      show this text and end\n"
           "  --version   show the version and end\n";
}

startanswer answer_start_options(const startoptions& options, std::string_view program,
                                 std::string_view help, std::string_view version,
                                 bool others_are_errors)
{
    const std::string name(program);
    std::string what = options.error;
    if (what.empty() && others_are_errors && !options.others.empty())
        what = "unknown argument '" + options.others.front() + "'";
    if (!what.empty())
        return {2, {}, name + ": " + what + " (" + name + " --help lists the options)\n"};
    if (options.help) return {0, std::string(help), {}};
    if (options.version) return {0, name + " " + std::string(version) + "\n", {}};
    return {};
}
