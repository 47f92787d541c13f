#include "training/patternlines.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "textfiles/numtoken.hpp"

namespace {

constexpr std::size_t header_lines = 2; // title and parameters

// Numbers are separated by blanks or tabs, as the reader has them.
bool is_separator(char c) { return static_cast<unsigned char>(c) <= 32; }

std::vector<std::string_view> tokens_of(std::string_view line)
{
    std::vector<std::string_view> tokens;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && is_separator(line[k]))
            ++k;
        const std::size_t start = k;
        while (k < line.size() && !is_separator(line[k]))
            ++k;
        if (k > start) tokens.push_back(line.substr(start, k - start));
    }
    return tokens;
}

std::optional<std::string> read_whole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pattern line p (1-based) of lines, or empty past the end.
std::string_view pattern_line(const std::vector<std::string_view>& lines, int p)
{
    const std::size_t k = header_lines + static_cast<std::size_t>(p) - 1;
    return k < lines.size() ? lines[k] : std::string_view();
}

// "1 input", "2 inputs".
std::string counted(int n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// "3 (2 inputs and 1 output)": what a pattern line must hold.
std::string numbers_of(int inputs, int outputs)
{
    std::string text = std::to_string(inputs + outputs) + " (" + counted(inputs, "input");
    if (outputs > 0) text += " and " + counted(outputs, "output");
    return text + ")";
}

} // namespace

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

std::optional<patternshape> measure_patterns(const std::string& path, int patterns, int needed,
                                             int most)
{
    const std::optional<std::string> text = read_whole(path);
    if (!text) return std::nullopt;
    const std::vector<std::string_view> lines = split_lines(*text);
    patternshape shape;
    for (int p = 1; p <= patterns; ++p) {
        const std::vector<std::string_view> tokens = tokens_of(pattern_line(lines, p));
        const int count = static_cast<int>(tokens.size());
        const auto line = static_cast<std::int32_t>(header_lines) + p;
        if (count < needed && shape.shortline == 0) {
            shape.shortline = line;
            shape.shortcount = count;
        }
        if (count > most && shape.longline == 0) {
            shape.longline = line;
            shape.longcount = count;
        }
        for (int k = 0; k < std::min(count, most) && shape.badline == 0; ++k) {
            double v = 0.0;
            if (parse_real_token(tokens[static_cast<std::size_t>(k)], v)) continue;
            shape.badline = line;
            shape.badtoken = std::string(tokens[static_cast<std::size_t>(k)]);
        }
    }
    return shape;
}

std::optional<std::vector<std::vector<double>>>
read_desired_outputs(const std::string& path, int ninput, int noutput, int patterns)
{
    const std::optional<std::string> text = read_whole(path);
    if (!text) return std::nullopt;
    const std::vector<std::string_view> lines = split_lines(*text);
    if (lines.size() < static_cast<std::size_t>(patterns) + header_lines) return std::nullopt;
    std::vector<std::vector<double>> desired;
    for (int p = 1; p <= patterns; ++p) {
        const std::vector<std::string_view> tokens = tokens_of(pattern_line(lines, p));
        if (tokens.size() < static_cast<std::size_t>(ninput + noutput)) return std::nullopt;
        std::vector<double> numbers;
        for (int k = 0; k < ninput + noutput; ++k) {
            double v = 0.0;
            if (!parse_real_token(tokens[static_cast<std::size_t>(k)], v)) return std::nullopt;
            numbers.push_back(v);
        }
        desired.emplace_back(numbers.begin() + ninput, numbers.end());
    }
    return desired;
}

std::optional<std::vector<std::string>> read_class_names(const std::string& path, int noutput)
{
    constexpr std::size_t numbers = 6; // patterncount and the five parameters
    const std::optional<std::string> text = read_whole(path);
    if (!text) return std::nullopt;
    const std::vector<std::string_view> lines = split_lines(*text);
    if (lines.size() < 2) return std::nullopt;
    const std::vector<std::string_view> tokens = tokens_of(lines[1]);
    if (tokens.size() <= numbers || tokens[numbers] != "classes:") return std::nullopt;
    if (tokens.size() - numbers - 1 != static_cast<std::size_t>(noutput)) return std::nullopt;
    return std::vector<std::string>(tokens.begin() + numbers + 1, tokens.end());
}

std::optional<std::string> shape_refusal(const patternshape& shape, int ninput, int noutput,
                                         bool training)
{
    const std::string line = shape.shortline != 0 ? std::to_string(shape.shortline) : "";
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
