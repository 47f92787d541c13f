/*
 * Derives per-pattern figures from a table of results and reads desired outputs back from a
 * pattern file. One-of-N coding decides whether rows are treated as classes, and the class helpers
 * build on it.
 */
#include "resultstable.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

#include "textfiles/numtoken.hpp"

namespace {

// True only for exactly one 1.0 with every other value 0.0: {0,1,0} passes, {0.9,0.1} and an empty
// vector do not.
bool is_one_of_n(const std::vector<double>& d)
{
    return std::count(d.begin(), d.end(), 1.0) == 1 &&
           std::count(d.begin(), d.end(), 0.0) == static_cast<std::ptrdiff_t>(d.size()) - 1;
}

// The lines of a text whose lines end in CR LF, CR or LF.
std::vector<std::string_view> split_lines(std::string_view text)
{
    // CR LF counts as one break, and a final break adds no empty line, but empty lines between
    // breaks are kept: "a\n\nb" gives "a", "", "b".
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

} // namespace

bool resultstable::has_desired() const
{
    // An empty table has no desired outputs.
    return !rows_.empty() &&
           std::all_of(rows_.begin(), rows_.end(), [](const row& r) { return !r.desired.empty(); });
}

bool resultstable::is_classes() const
{
    // At least two outputs are needed; without desired outputs, any such table is taken as
    // classes.
    if (rows_.empty() || rows_.front().outputs.size() < 2) return false;
    if (!has_desired()) return true;
    return std::all_of(rows_.begin(), rows_.end(),
                       [](const row& r) { return is_one_of_n(r.desired); });
}

double resultstable::error(const row& r)
{
    double sum = 0.0;
    // Summed over the shorter of the two vectors: desired {1,0} against outputs {0.8,0.3} gives
    // 0.2 + 0.3 = 0.5.
    for (std::size_t k = 0; k < r.outputs.size() && k < r.desired.size(); ++k)
        sum += std::fabs(r.desired[k] - r.outputs[k]);
    return sum;
}

int resultstable::chosen_class(const row& r)
{
    if (r.outputs.empty()) return 0;
    // Classes count from 1, so 0 can mean "none"; on a tie the first largest output wins.
    return static_cast<int>(std::max_element(r.outputs.begin(), r.outputs.end()) -
                            r.outputs.begin()) +
           1;
}

int resultstable::desired_class(const row& r)
{
    // A row whose desired outputs are not one-of-N has class 0 and so never matches a chosen
    // class.
    if (!is_one_of_n(r.desired)) return 0;
    return static_cast<int>(std::find(r.desired.begin(), r.desired.end(), 1.0) -
                            r.desired.begin()) +
           1;
}

std::size_t resultstable::classified_right() const
{
    if (!is_classes() || !has_desired()) return 0;
    return static_cast<std::size_t>(std::count_if(rows_.begin(), rows_.end(), [](const row& r) {
        return chosen_class(r) == desired_class(r);
    }));
}

std::optional<std::vector<std::vector<double>>>
read_desired_outputs(const std::string& path, int ninput, int noutput, int patterns)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string_view> lines = split_lines(text);
    // The first two lines are skipped, and one line per pattern must follow them.
    if (lines.size() < static_cast<std::size_t>(patterns) + 2) return std::nullopt;
    std::vector<std::vector<double>> desired;
    for (int p = 0; p < patterns; ++p) {
        const std::string_view line = lines[static_cast<std::size_t>(p) + 2];
        std::vector<double> numbers;
        std::size_t k = 0;
        // Exactly ninput + noutput numbers are taken; any more on the line are ignored. Bytes up
        // to 32 separate them.
        while (numbers.size() < static_cast<std::size_t>(ninput + noutput)) {
            while (k < line.size() && static_cast<unsigned char>(line[k]) <= 32)
                ++k;
            // The line ran out before enough numbers were found, and that fails the whole read.
            if (k == line.size()) return std::nullopt;
            const std::size_t start = k;
            while (k < line.size() && static_cast<unsigned char>(line[k]) > 32)
                ++k;
            double v = 0.0;
            if (!parse_real_token(line.substr(start, k - start), v)) return std::nullopt;
            numbers.push_back(v);
        }
        // Only the trailing noutput numbers are kept: with 2 inputs and 1 output, "0 1 1" gives
        // {1}.
        desired.emplace_back(numbers.begin() + ninput, numbers.end());
    }
    return desired;
}
