#include "tables/importfiles.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <charconv>
#include <fstream>
#include <iterator>

#include "stream/replacefile.hpp"
#include "training/linescan.hpp"
#include "training/patternlines.hpp"
#include "training/samefile.hpp"

namespace {

// Every line a pattern file gets ends with CR LF, the last one included.
constexpr std::string_view crlf = "\r\n";
// Both tables convert by position: an enum value indexes them when writing, and the found index
// becomes the enum value when reading. Their order must therefore follow columnscaling::kind and
// encodedcolumn::role.
constexpr std::string_view rule_names[] = {"none", "minmax", "symmetric", "standard"};
constexpr char role_letters[] = {'f', 't', 'i'};

// The shortest text that reads back to exactly v, so a and b come through encoding_words and then
// exact_double unchanged. The 32 bytes hold any double's shortest form.
std::string shortest(double v)
{
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// Every piece between separators is kept, empty ones too: "a::b" gives a, an empty piece and b,
// and text without the separator gives one piece.
std::vector<std::string_view> split(std::string_view text, char at)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto k = text.find(at);
        parts.push_back(text.substr(0, k));
        if (k == std::string_view::npos) return parts;
        text.remove_prefix(k + 1);
    }
}

// True only when all of s is one number, so "1.5x" or an empty field is refused instead of partly
// read.
bool exact_double(std::string_view s, double& v)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Line 2's tail after the five parameters.
std::string line_two_tail(const tableencoding& encoding, bool carry)
{
    std::string tail;
    const std::vector<std::string> classes = encoding.class_names();
    if (!classes.empty()) {
        tail += " classes:";
        for (const std::string& name : classes) {
            tail += ' ';
            tail += percent_encode(name);
        }
    }
    if (carry && !encoding.columns.empty()) {
        tail += ' ';
        tail += encoding_words(encoding);
    }
    return tail;
}

// What a target now holds, to be put back when the other file of the pair
// cannot be written.
struct previous {
    bool existed = false;
    std::string bytes;
};

// A file that cannot be opened counts as absent, and putting it back then means removing it.
previous keep(const std::string& path)
{
    previous p;
    std::ifstream in(path, std::ios::binary);
    if (!in) return p;
    p.existed = true;
    p.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return p;
}

replace_result write_text(const std::string& path, const std::string& text)
{
    return replace_file(path, [&](filestream& s) { s.write(text.data(), text.size()); });
}

// Why a target cannot be written, before anything is: the table itself,
// or something other than a regular file.
std::string target_refusal(const std::string& table_path, const std::string& path)
{
    // A path that does not exist yet passes both tests and is created later by the write.
    if (names_same_file(path, table_path)) return path + ": is the table being imported";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return path + ": is not a regular file";
    return {};
}

} // namespace

std::string pattern_number(double value)
{
    std::array<char, 400> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, 4);
    if (ec != std::errc()) return "0";
    std::string text(buffer.data(), end);
    // Fixed notation with 4 decimals, then trimmed: 2.50004 gives "2.5000", then "2.5", and
    // -0.00001 gives "-0.0000", cut to "-0" and returned as "0". The trim runs only when a point
    // is there, so the zeros of "100" stay.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

double pattern_rounded(double value)
{
    const std::string text = pattern_number(value);
    double v = 0.0;
    // The text is what pattern_number wrote, read back as a reader of the file would read it:
    // 1.23456 comes back as 1.2346.
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

std::string encoding_words(const tableencoding& encoding)
{
    // One token per column: ROLE:RULE:A:B:NAME[:WORD...], role f, t or i.
    std::string text = "scaling:";
    // Example: a column with role letter f, rule minmax, a 0, b 1 and name age gives
    // "f:minmax:0:1:age", and its words follow as further colon fields.
    for (const encodedcolumn& c : encoding.columns) {
        text += ' ';
        text += role_letters[static_cast<int>(c.use)];
        text += ':';
        text += rule_names[static_cast<int>(c.scaling.rule)];
        text += ':' + shortest(c.scaling.a) + ':' + shortest(c.scaling.b) + ':' +
                percent_encode(c.name);
        for (const std::string& w : c.words)
            text += ':' + percent_encode(w);
    }
    return text;
}

std::optional<tableencoding> parse_encoding_words(std::string_view words)
{
    std::vector<std::string_view> tokens = line_tokens(words);
    // The leading "scaling:" is optional, so both encoding_words' output and bare tokens are
    // accepted; when nothing is left there is no encoding.
    if (!tokens.empty() && tokens.front() == "scaling:") tokens.erase(tokens.begin());
    if (tokens.empty()) return std::nullopt;
    tableencoding e;
    for (const std::string_view token : tokens) {
        const std::vector<std::string_view> f = split(token, ':');
        // One bad token refuses the whole encoding, not just its own column.
        if (f.size() < 5 || f[0].size() != 1) return std::nullopt;
        encodedcolumn c;
        const auto role = std::string_view(role_letters, 3).find(f[0][0]);
        if (role == std::string_view::npos) return std::nullopt;
        c.use = static_cast<encodedcolumn::role>(role);
        const auto rule = std::find(std::begin(rule_names), std::end(rule_names), f[1]);
        if (rule == std::end(rule_names)) return std::nullopt;
        c.scaling.rule = static_cast<columnscaling::kind>(rule - std::begin(rule_names));
        if (!exact_double(f[2], c.scaling.a) || !exact_double(f[3], c.scaling.b))
            return std::nullopt;
        c.name = percent_decode(f[4]);
        // The fields after the fifth are the column's words, kept in order.
        for (std::size_t k = 5; k < f.size(); ++k)
            c.words.push_back(percent_decode(f[k]));
        e.columns.push_back(std::move(c));
    }
    return e;
}

std::optional<tableencoding> read_file_encoding(const std::string& path)
{
    const std::optional<std::string> second = read_second_line(path);
    if (!second) return std::nullopt;
    const std::vector<std::string_view> tokens = line_tokens(*second);
    // The tokens are views into *second, so the pointer difference is the offset of "scaling:".
    // Everything from there on is parsed, the class names before it left out; only the first such
    // token counts.
    for (std::size_t k = 0; k < tokens.size(); ++k)
        if (tokens[k] == "scaling:")
            return parse_encoding_words(
                std::string_view(*second).substr(static_cast<std::size_t>(tokens[k].data() - second->data())));
    return std::nullopt;
}

std::string pattern_file_text(const std::string& title, const std::vector<std::vector<double>>& rows,
                              const tableencoding& encoding, const std::string& parameters)
{
    return pattern_file_text(title, rows, encoding, parameters, true);
}

std::string pattern_file_text(const std::string& title, const std::vector<std::vector<double>>& rows,
                              const tableencoding& encoding, const std::string& parameters,
                              bool carry_encoding)
{
    std::string text = title;
    text += crlf;
    text += std::to_string(rows.size()) + " " + parameters + line_two_tail(encoding, carry_encoding);
    text += crlf;
    for (const std::vector<double>& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            if (k > 0) text += ' ';
            text += pattern_number(row[k]);
        }
        text += crlf;
    }
    return text;
}

std::string write_import(const std::string& table_path, const importresult& result,
                         const std::string& out, const std::string& check_out, const std::string& title)
{
    importwrite how;
    how.title = title;
    return write_import(table_path, result, out, check_out, how);
}

std::string write_import(const std::string& table_path, const importresult& result,
                         const std::string& out, const std::string& check_out, const importwrite& how)
{
    // Each check up to the length test only returns a reason, so nothing on disk changes when one
    // fails.
    if (!result.ok) return result.error.empty() ? "the import failed" : result.error;
    if (result.train.empty()) return out + ": would hold no patterns";
    if (!result.check.empty() && check_out.empty())
        return "rows are held out, but no check file is named";
    if (result.check.empty() && !check_out.empty()) return check_out + ": no rows are held out for it";
    if (std::string why = target_refusal(table_path, out); !why.empty()) return why;
    if (!check_out.empty()) {
        if (std::string why = target_refusal(table_path, check_out); !why.empty()) return why;
        if (names_same_file(out, check_out)) return check_out + ": is the training file as well";
    }
    const std::string tail = line_two_tail(result.encoding, how.carry_encoding);
    if (std::to_string(result.train.size()).size() + 1 + how.parameters.size() + tail.size() >=
        max_pattern_line_length)
        return out + ": line 2 would be longer than " + std::to_string(max_pattern_line_length) +
               " characters (the table's encoding); leave out columns with --ignore";
    const std::string train =
        pattern_file_text(how.title, result.train, result.encoding, how.parameters, how.carry_encoding);
    // Only a pair needs the old training bytes, and they are read before the first write so they
    // can be put back.
    const previous before = check_out.empty() ? previous{} : keep(out);
    if (const replace_result r = write_text(out, train); !r.ok) return out + ": " + r.reason;
    if (check_out.empty()) return {};
    const std::string check = pattern_file_text(how.title + how.check_suffix, result.check,
                                                result.encoding, how.parameters, how.carry_encoding);
    if (const replace_result r = write_text(check_out, check); !r.ok) {
        // Both or neither: the training file goes back to what it was.
        if (before.existed)
            write_text(out, before.bytes);
        else
            std::remove(out.c_str());
        // The reason returned is the check file's, even after the training file has been put back.
        return check_out + ": " + r.reason;
    }
    return {};
}
