#include "training/resultscsv.hpp"

#include <charconv>
#include <string_view>
#include <vector>

#include "textfiles/numtoken.hpp"

namespace {

// The shortest text that reads back as the same double, whatever the locale.
std::string number(double x)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
    return std::string(buffer, end);
}

// Whether a spreadsheet would run the text as a formula: it begins with =,
// +, -, @, a tab or a CR and is no number.
bool runs_as_formula(const std::string& text)
{
    double value = 0.0;
    return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos &&
           !parse_real_token(text, value);
}

// A field quoted where a comma, a quote or a line end would break the line;
// one that would run as a formula gets a leading apostrophe, which shows it
// as the text it is (a class name comes from whoever wrote the data file).
std::string field(const std::string& text)
{
    const std::string cell = runs_as_formula(text) ? "'" + text : text;
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void put_line(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0) out += ',';
        out += fields[k];
    }
    out += "\r\n";
}

void add_numbered(std::vector<std::string>& header, const char* what, std::size_t n)
{
    for (std::size_t k = 1; k <= n; ++k)
        header.push_back(what + std::to_string(k));
}

} // namespace

std::string results_csv(const resultstable& results)
{
    const auto& rows = results.rows();
    const bool desired = results.has_desired();
    const bool classes = results.is_classes();
    std::vector<std::string> header;
    if (!rows.empty()) {
        add_numbered(header, "input_", rows.front().inputs.size());
        if (desired) add_numbered(header, "desired_", rows.front().outputs.size());
        add_numbered(header, "output_", rows.front().outputs.size());
    }
    if (desired) header.push_back("error");
    if (classes && desired) header.push_back("desired_class");
    if (classes) header.push_back("chosen_class");
    std::string out;
    put_line(out, header);
    for (const resultstable::row& r : rows) {
        std::vector<std::string> fields;
        for (double x : r.inputs)
            fields.push_back(number(x));
        if (desired)
            for (double x : r.desired)
                fields.push_back(number(x));
        for (double x : r.outputs)
            fields.push_back(number(x));
        if (desired) fields.push_back(number(resultstable::error(r)));
        if (classes && desired)
            fields.push_back(field(results.class_label(resultstable::desired_class(r))));
        if (classes) fields.push_back(field(results.class_label(resultstable::chosen_class(r))));
        put_line(out, fields);
    }
    return out;
}
