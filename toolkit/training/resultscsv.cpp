/*
 * Turns a results table into CSV text. results_header chooses the columns from the first row's
 * sizes and the table's desired and class flags. results_fields writes one row's cells in that
 * same column order, and results_csv joins the header and every row with put_line. The header and
 * the fields test has_desired and is_classes under the same conditions, so a change to one must be
 * made to the other or the columns shift.
 */
#include "training/resultscsv.hpp"

#include <charconv>
#include <vector>

#include "training/csvcell.hpp"

namespace {

// The shortest text that reads back as the same double, whatever the locale.
std::string number(double x)
{
    // to_chars without a format gives the shortest text that reads back exactly, with a point
    // whatever the locale; 32 bytes hold any double's shortest form.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
    return std::string(buffer, end);
}

// Joins cells with commas and adds no quoting, so a cell must already be escaped. For example
// {"a","b"} gives "a,b\r\n", and no fields gives just "\r\n".
void put_line(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k > 0) out += ',';
        out += fields[k];
    }
    out += "\r\n";
}

// Numbering starts at 1: "input_" with n = 3 gives input_1, input_2, input_3.
void add_numbered(std::vector<std::string>& header, const char* what, std::size_t n)
{
    for (std::size_t k = 1; k <= n; ++k)
        header.push_back(what + std::to_string(k));
}

} // namespace

std::vector<std::string> results_header(const resultstable& results)
{
    const auto& rows = results.rows();
    const bool desired = results.has_desired();
    const bool classes = results.is_classes();
    std::vector<std::string> header;
    // The column counts come from the first row alone. An empty table has neither desired outputs
    // nor classes, so its header is empty.
    if (!rows.empty()) {
        add_numbered(header, "input_", rows.front().inputs.size());
        if (desired) add_numbered(header, "desired_", rows.front().outputs.size());
        add_numbered(header, "output_", rows.front().outputs.size());
    }
    if (desired) header.push_back("error");
    if (classes && desired) header.push_back("desired_class");
    if (classes) header.push_back("chosen_class");
    return header;
}

std::vector<std::string> results_fields(const resultstable& results, const resultstable::row& r)
{
    const bool desired = results.has_desired();
    const bool classes = results.is_classes();
    std::vector<std::string> fields;
    for (double x : r.inputs)
        fields.push_back(number(x));
    if (desired)
        for (double x : r.desired)
            fields.push_back(number(x));
    for (double x : r.outputs)
        fields.push_back(number(x));
    if (desired) fields.push_back(number(resultstable::error(r)));
    // Class labels go through csv_cell because names may come from the file; the numbers from
    // to_chars never hold a comma.
    if (classes && desired)
        fields.push_back(csv_cell(results.class_label(resultstable::desired_class(r))));
    if (classes) fields.push_back(csv_cell(results.class_label(resultstable::chosen_class(r))));
    return fields;
}

std::string results_csv(const resultstable& results)
{
    std::string out;
    put_line(out, results_header(results));
    for (const resultstable::row& r : results.rows())
        put_line(out, results_fields(results, r));
    return out;
}
