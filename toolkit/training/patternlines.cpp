#include "training/patternlines.hpp"

#include <algorithm>
#include <string>

#include "textfiles/numtoken.hpp"
#include "training/linescan.hpp"
#include "training/percentwords.hpp"

namespace {

constexpr std::size_t header_lines = 2; // title and parameters

// Numbers are separated by blanks or tabs, as the reader has them.
bool is_separator(char c) { return static_cast<unsigned char>(c) <= 32; }


// "1 input", "2 inputs".
std::string counted(int n, const char* what)
{
    // The plural is made by appending s: counted(0, "input") gives "0 inputs".
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// "3 (2 inputs and 1 output)": what a pattern line must hold.
std::string numbers_of(int inputs, int outputs)
{
    std::string text = std::to_string(inputs + outputs) + " (" + counted(inputs, "input");
    // Run passes 0 outputs, which gives "2 (2 inputs)".
    if (outputs > 0) text += " and " + counted(outputs, "output");
    return text + ")";
}

} // namespace

std::optional<patternshape> measure_patterns(const std::string& path, int patterns, int needed,
                                             int most)
{
    patternshape shape;
    const auto last = static_cast<std::int32_t>(header_lines) + patterns;
    const auto measure = [&](std::int32_t line, std::string_view text) {
        if (line <= static_cast<std::int32_t>(header_lines)) return true;
        const std::vector<std::string_view> tokens = line_tokens(text);
        const int count = static_cast<int>(tokens.size());
        // Only the first offending line of each kind is kept; later lines are still scanned for
        // the other kinds.
        if (count < needed && shape.shortline == 0) {
            shape.shortline = line;
            shape.shortcount = count;
        }
        if (count > most && shape.longline == 0) {
            shape.longline = line;
            shape.longcount = count;
        }
        // Only the first `most` tokens are parsed, so surplus numbers on a long line are never
        // checked, and parsing stops for good once a bad token is recorded.
        for (int k = 0; k < std::min(count, most) && shape.badline == 0; ++k) {
            double v = 0.0;
            if (parse_real_token(tokens[static_cast<std::size_t>(k)], v)) continue;
            shape.badline = line;
            shape.badtoken = std::string(tokens[static_cast<std::size_t>(k)]);
        }
        // Returning false ends the scan at the last pattern line, so lines beyond it are never
        // read.
        return line < last;
    };
    std::int32_t seen = 0; // lines the file has, up to the last pattern's
    const linescan scan = scan_lines(path, [&](std::int32_t line, std::string_view text) {
        seen = line;
        return measure(line, text);
    });
    if (scan.result == linescan::outcome::unreadable) return std::nullopt;
    if (scan.result == linescan::outcome::toolong) {
        shape.toolong = scan.line;
        return shape;
    }
    // Pattern lines the file does not have are empty.
    for (std::int32_t line = std::max(seen + 1, static_cast<std::int32_t>(header_lines) + 1);
         line <= last; ++line)
        measure(line, {});
    // A file with fewer pattern lines than `patterns` therefore reports its first missing line as
    // short with 0 numbers, unless an earlier line was already short.
    return shape;
}

std::optional<std::vector<std::vector<double>>>
read_desired_outputs(const std::string& path, int ninput, int noutput, int patterns)
{
    const auto last = static_cast<std::int32_t>(header_lines) + patterns;
    std::vector<std::vector<double>> desired;
    bool whole = true;
    const linescan scan = scan_lines(path, [&](std::int32_t line, std::string_view text) {
        if (line <= static_cast<std::int32_t>(header_lines)) return true;
        const std::vector<std::string_view> tokens = line_tokens(text);
        // A short line ends the scan at once: the assignment makes the lambda return false and
        // marks the whole read as failed.
        if (tokens.size() < static_cast<std::size_t>(ninput + noutput)) return whole = false;
        std::vector<double> numbers;
        for (int k = 0; k < ninput + noutput; ++k) {
            double v = 0.0;
            if (!parse_real_token(tokens[static_cast<std::size_t>(k)], v)) return whole = false;
            numbers.push_back(v);
        }
        // Keeps only the columns after the inputs: with 2 inputs and 1 output, "0.1 0.9 1" gives
        // {1}.
        desired.emplace_back(numbers.begin() + ninput, numbers.end());
        return line < last;
    });
    // Also fails when the file holds fewer than `patterns` pattern lines, so each returned row
    // belongs to a pattern.
    if (scan.result != linescan::outcome::done || !whole ||
        desired.size() != static_cast<std::size_t>(patterns))
        return std::nullopt;
    return desired;
}

namespace {


} // namespace

std::optional<std::string> read_second_line(const std::string& path)
{
    std::string second;
    bool found = false;
    const linescan scan = scan_lines(path, [&](std::int32_t line, std::string_view text) {
        // Lines arrive only up to Ctrl-Z or the end of the file, so a one-line file leaves found
        // false.
        if (line < 2) return true;
        second = text;
        found = true;
        return false;
    });
    if (scan.result != linescan::outcome::done || !found) return std::nullopt;
    return second;
}

std::optional<std::vector<std::string>> read_class_names(const std::string& path, int noutput)
{
    constexpr std::size_t numbers = 6; // patterncount and the five parameters
    const std::optional<std::string> second = read_second_line(path);
    if (!second) return std::nullopt;
    const std::vector<std::string_view> tokens = line_tokens(*second);
    // Example: in "150 0.3 0.8 1.0 10 2000 classes: a b", "classes:" sits at index 6 and the names
    // start at index 7.
    if (tokens.size() <= numbers || tokens[numbers] != "classes:") return std::nullopt;
    // The names end where a table's encoding begins; a name holding a blank
    // or '%' is written with %XX.
    std::vector<std::string> names;
    // Decoding happens after splitting, so an encoded blank inside a name does not split it.
    for (std::size_t k = numbers + 1; k < tokens.size() && tokens[k] != "scaling:"; ++k)
        names.push_back(percent_decode(tokens[k]));
    // Too few names and too many names are both treated as no names.
    if (names.size() != static_cast<std::size_t>(noutput)) return std::nullopt;
    return names;
}

std::optional<std::string> shape_refusal(const patternshape& shape, int ninput, int noutput,
                                         bool training)
{
    const std::string line = shape.shortline != 0 ? std::to_string(shape.shortline) : "";
    // A short line is refused first, in Run as well as in training; a token that is no number
    // refuses only training, and long lines are never refused here.
    if (shape.shortline != 0)
        return "Line " + line + " holds " + counted(shape.shortcount, "number") +
               "; the network needs " + numbers_of(ninput, training ? noutput : 0) + ".";
    // Training on a token that is no number would learn from a value nobody
    // wrote.
    if (training && shape.badline != 0)
        return "Line " + std::to_string(shape.badline) + " holds \"" + shape.badtoken +
               "\", which is not a number.";
    return std::nullopt;
}

std::string longer_lines_question(const patternshape& shape, const std::string& path, int ninput,
                                  int noutput)
{
    return "Line " + std::to_string(shape.longline) + " of " + path + " holds " +
           counted(shape.longcount, "number") + "; the network takes " +
           numbers_of(ninput, noutput) + ". Use the first " + std::to_string(ninput + noutput) +
           " numbers of every line?";
}

std::string longer_lines_refusal(const patternshape& shape, int ninput, int noutput)
{
    return "Line " + std::to_string(shape.longline) + " holds " +
           counted(shape.longcount, "number") + "; the network takes " +
           numbers_of(ninput, noutput) + ".";
}

std::vector<std::string_view> line_tokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && is_separator(line[k]))
            ++k;
        const std::size_t start = k;
        while (k < line.size() && !is_separator(line[k]))
            ++k;
        // The length check drops empty runs, so leading, repeated and trailing separators give no
        // empty tokens: "  1\t 2 " gives "1" and "2".
        if (k > start) tokens.push_back(line.substr(start, k - start));
    }
    return tokens;
}
