#include "tables/csvtable.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <map>

#include "stream/replacefile.hpp"

namespace {

// The records the separator finder looks at.
constexpr std::size_t sample_records = 20;
// The data rows the header finder looks at: enough to see a column's kind.
constexpr std::size_t sample_rows = 1000;


// Splits text into records of fields, quote-aware, giving each record with
// the line it starts on; stops early when give returns false. Empty string
// on success, else the reason with its line.
class splitter {
public:
    splitter(std::string_view text, char separator) : text_(text), separator_(separator) {}

    template <typename Give> std::string run(Give&& give)
    {
        std::vector<std::string> fields;
        std::string field;
        std::int32_t line = 1;
        std::int32_t start = 1;    // the line the record starts on
        bool quoted = false;       // inside quotes
        bool wasquoted = false;    // the field began with a quote
        bool touched = false;      // the record holds anything, a quote or a separator
        std::int32_t quoteline = 0;
        std::size_t k = 0;
        const std::size_t n = text_.size();
        const auto end_field = [&]() -> bool {
            if (fields.size() == csv_max_columns) return false;
            fields.push_back(wasquoted ? field : std::string(trimmed(field)));
            field.clear();
            wasquoted = false;
            return true;
        };
        const auto too_many = [&] {
            return "line " + std::to_string(start) + " holds more than " +
                   std::to_string(csv_max_columns) + " fields";
        };
        while (k <= n) {
            const bool atend = k == n;
            const char c = atend ? '\n' : text_[k];
            if (quoted && !atend) {
                if (c == '"') {
                    if (k + 1 < n && text_[k + 1] == '"') {
                        field += '"';
                        ++k;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\r' || c == '\n') {
                        if (c == '\r' && k + 1 < n && text_[k + 1] == '\n') {
                            field += '\r';
                            ++k;
                        }
                        ++line;
                    }
                    field += c;
                }
            } else if (quoted) {
                return "line " + std::to_string(quoteline) + ": a quoted field is not closed";
            } else if (c == separator_) {
                touched = true;
                if (!end_field()) return too_many();
            } else if (c == '\r' || c == '\n') {
                if (touched || !trimmed(field).empty() || wasquoted) {
                    if (!end_field()) return too_many();
                    if (!give(start, fields)) return {};
                }
                fields.clear();
                field.clear();
                wasquoted = false;
                touched = false;
                if (c == '\r' && k + 1 < n && text_[k + 1] == '\n') ++k;
                ++line;
                start = line;
            } else if (c == '"' && trimmed(field).empty() && !wasquoted) {
                field.clear();
                quoted = wasquoted = touched = true;
                quoteline = line;
            } else {
                field += c;
            }
            if (field.size() > csv_max_field)
                return "line " + std::to_string(start) + ": a field is longer than " +
                       std::to_string(csv_max_field) + " bytes";
            ++k;
        }
        return {};
    }

private:
    std::string_view text_;
    char separator_;
};

// The separator whose first records agree on a field count above 1: all of
// them (best), or all after a header of another width. A tab or semicolon
// beats a comma, which those tables use as a decimal point.
char find_separator(std::string_view text)
{
    char best = ',';
    int bestscore = 0;
    for (const char sep : {'\t', ';', ','}) {
        std::vector<std::size_t> counts;
        splitter(text, sep).run([&](std::int32_t, const std::vector<std::string>& f) {
            counts.push_back(f.size());
            return counts.size() < sample_records;
        });
        if (counts.empty()) continue;
        int score = 0;
        const auto same = [&](std::size_t from) {
            return from < counts.size() && counts[from] > 1 &&
                   std::all_of(counts.begin() + static_cast<std::ptrdiff_t>(from), counts.end(),
                               [&](std::size_t c) { return c == counts[from]; });
        };
        if (same(0))
            score = 2;
        else if (same(1))
            score = 1;
        if (score > bestscore) {
            best = sep;
            bestscore = score;
        }
    }
    return best;
}

bool numeric(const std::string& field, char separator)
{
    double v = 0.0;
    return table_number(field, separator, v);
}

// A header when a first-row word heads a column of numbers, or when the
// whole first row is words and the second holds a number.
bool find_header(const std::vector<std::vector<std::string>>& rows, char separator)
{
    if (rows.size() < 2) return false;
    const std::vector<std::string>& first = rows[0];
    const std::size_t last = std::min(rows.size(), sample_rows + 1);
    for (std::size_t c = 0; c < first.size(); ++c) {
        if (first[c].empty() || numeric(first[c], separator)) continue;
        bool numbers = false;
        bool words = false;
        for (std::size_t r = 1; r < last; ++r) {
            if (c >= rows[r].size() || rows[r][c].empty()) continue;
            (numeric(rows[r][c], separator) ? numbers : words) = true;
        }
        if (numbers && !words) return true;
    }
    const bool allwords = std::none_of(first.begin(), first.end(), [&](const std::string& f) {
        return f.empty() || numeric(f, separator);
    });
    const bool secondnumber = std::any_of(rows[1].begin(), rows[1].end(),
                                          [&](const std::string& f) { return numeric(f, separator); });
    return allwords && secondnumber;
}

// The field count most data rows have (the first of equal counts).
std::size_t usual_width(const std::vector<std::vector<std::string>>& rows, std::size_t from)
{
    std::map<std::size_t, std::size_t> seen;
    std::size_t best = 0;
    std::size_t bestcount = 0;
    for (std::size_t r = from; r < rows.size(); ++r) {
        const std::size_t n = ++seen[rows[r].size()];
        if (n > bestcount) {
            best = rows[r].size();
            bestcount = n;
        }
    }
    return best;
}

// "t.csv holds no rows", "t.csv: line 4: ..."
csvread failed(const std::string& name, const std::string& why)
{
    return {std::nullopt, name + (why.starts_with("line ") ? ": " : " ") + why};
}

} // namespace

bool table_number(std::string_view field, char separator, double& value)
{
    std::string_view s = trimmed(field);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.size() > 400) return false;
    std::array<char, 400> copy{};
    std::copy(s.begin(), s.end(), copy.begin());
    // "5,1" from a table whose separator leaves the comma free is 5.1.
    if (separator != ',' && s.find('.') == std::string_view::npos) {
        const auto comma = std::find(copy.begin(), copy.begin() + s.size(), ',');
        if (comma != copy.begin() + s.size()) *comma = '.';
    }
    const char* first = copy.data();
    const char* last = copy.data() + s.size();
    double v = 0.0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
    // Out of range: too large is infinite (refused as such later), too small is zero.
    if (ec == std::errc::result_out_of_range) {
        const bool negative = *first == '-';
        const std::string_view digits(first, static_cast<std::size_t>(last - first));
        const auto e = digits.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && digits.find('-', e) != std::string_view::npos;
        v = tiny ? (negative ? -0.0 : 0.0)
                 : (negative ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity());
    }
    value = v;
    return true;
}

csvread parse_csv(std::string_view text, const std::string& name, const csvoptions& options)
{
    if (text.size() > csv_max_file)
        return failed(name, "is larger than " + std::to_string(csv_max_file >> 20) + " MiB");
    if (text.find('\0') != std::string_view::npos)
        return failed(name, "is not a text table (it holds a NUL byte)");
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const char separator = options.separator != 0 ? options.separator : find_separator(text);

    std::vector<std::vector<std::string>> rows;
    std::vector<std::int32_t> lines;
    bool toomany = false;
    const std::string error = splitter(text, separator).run(
        [&](std::int32_t line, const std::vector<std::string>& fields) {
            if (rows.size() == csv_max_rows + 1) { // a header and the most rows
                toomany = true;
                return false;
            }
            rows.push_back(fields);
            lines.push_back(line);
            return true;
        });
    if (!error.empty()) return failed(name, error);
    if (rows.empty()) return failed(name, "holds no rows");

    csvtable t;
    t.separator = separator;
    t.header = options.header == csvoptions::header::yes ||
               (options.header == csvoptions::header::found && find_header(rows, separator));
    if (toomany || rows.size() - (t.header ? 1 : 0) > csv_max_rows)
        return failed(name, "holds more than " + std::to_string(csv_max_rows) + " rows");
    const std::size_t from = t.header ? 1 : 0;
    if (rows.size() == from) return failed(name, "holds a header but no rows");
    const std::size_t width = usual_width(rows, from);
    for (std::size_t c = 0; c < width; ++c) {
        const bool named = t.header && c < rows[0].size() && !rows[0][c].empty();
        t.names.push_back(named ? rows[0][c] : "column " + std::to_string(c + 1));
    }
    t.rows.assign(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(from)),
                  std::make_move_iterator(rows.end()));
    t.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
    return {std::move(t), {}};
}

csvread read_csv(const std::string& path, const csvoptions& options)
{
    // Opened without blocking: a FIFO or a device is refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(path, "cannot be read (" + describe_error(errno) + ")");
    struct closer {
        int fd;
        ~closer() { ::close(fd); }
    } const close{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return failed(path, "is not a regular file");
    if (static_cast<std::uint64_t>(st.st_size) > csv_max_file)
        return failed(path, "is larger than " + std::to_string(csv_max_file >> 20) + " MiB");
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(path, "cannot be read (" + describe_error(errno) + ")");
        if (n == 0) break;
        // A file that grows while it is read is held to the limit too.
        if (text.size() + static_cast<std::size_t>(n) > csv_max_file)
            return failed(path, "is larger than " + std::to_string(csv_max_file >> 20) + " MiB");
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return parse_csv(text, path, options);
}

std::string_view trimmed(std::string_view field)
{
    const auto a = field.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    return field.substr(a, field.find_last_not_of(" \t") - a + 1);
}
