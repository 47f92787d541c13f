/*
 * Reads a network's outputs back in the table's terms and adds those values to results tables.
 * each_target walks the target columns, passing each its first output index, and stops at the
 * first one whose outputs run past the given count, so every caller sees the same aligned run of
 * targets. target_answers gives a word or an unscaled number per target. The scaled_* functions
 * append unscaled number targets to the usual results header and fields, and scaled_results_csv
 * joins them into comma-separated lines ending in CRLF.
 */
#include "tables/tableanswers.hpp"

#include <charconv>

#include "training/csvcell.hpp"
#include "training/resultscsv.hpp"

namespace {

std::string number(double x)
{
    char buffer[32];
    // With no format, to_chars writes the shortest text that reads back as x; the string runs from
    // the buffer's start to the end pointer it returns.
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// Calls f(column, first output index) for each target column, 0-based, as
// long as the outputs reach.
template <class F> void each_target(const tableencoding& e, std::size_t outputs, F f)
{
    std::size_t at = 0;
    for (const encodedcolumn& c : e.columns) {
        if (c.use != encodedcolumn::role::target) continue;
        const auto width = static_cast<std::size_t>(c.width());
        // Stops rather than skips: once one target lacks outputs, no later target is reported.
        if (at + width > outputs) return;
        f(c, at);
        at += width;
    }
}

} // namespace

std::vector<std::string> target_answers(const tableencoding& e, const std::vector<double>& outputs)
{
    std::vector<std::string> answers;
    each_target(e, outputs.size(), [&](const encodedcolumn& c, std::size_t at) {
        if (c.words.empty()) {
            answers.push_back(number(c.scaling.unscale(outputs[at])));
            return;
        }
        std::size_t best = 0;
        // Only a strictly greater output replaces the best, so the first of equal ones wins: 0.4,
        // 0.7, 0.7 chooses the second word.
        for (std::size_t k = 1; k < c.words.size(); ++k)
            if (outputs[at + k] > outputs[at + best]) best = k;
        answers.push_back(c.words[best]);
    });
    return answers;
}

std::vector<std::string> target_names(const tableencoding& e)
{
    std::vector<std::string> names;
    for (const encodedcolumn& c : e.columns)
        if (c.use == encodedcolumn::role::target) names.push_back(c.name);
    return names;
}

bool has_number_targets(const tableencoding& e)
{
    for (const encodedcolumn& c : e.columns)
        if (c.use == encodedcolumn::role::target && c.words.empty()) return true;
    return false;
}

std::vector<std::string> scaled_names(const resultstable& results, const tableencoding& e)
{
    std::vector<std::string> names;
    // The first row's output count decides which targets get columns; with no rows, none are
    // added.
    const std::size_t outputs = results.rows().empty() ? 0 : results.rows().front().outputs.size();
    each_target(e, outputs, [&](const encodedcolumn& c, std::size_t) {
        if (!c.words.empty()) return;
        names.push_back(c.name + " (table units)");
        if (results.has_desired()) names.push_back(c.name + " desired (table units)");
    });
    return names;
}

std::vector<std::string> scaled_header(const resultstable& results, const tableencoding& e)
{
    std::vector<std::string> header = results_header(results);
    for (const std::string& name : scaled_names(results, e))
        header.push_back(csv_cell(name));
    return header;
}

std::vector<std::string> scaled_fields(const resultstable& results, const tableencoding& e,
                                       const resultstable::row& r)
{
    std::vector<std::string> fields = results_fields(results, r);
    each_target(e, r.outputs.size(), [&](const encodedcolumn& c, std::size_t at) {
        if (!c.words.empty()) return;
        fields.push_back(number(c.scaling.unscale(r.outputs[at])));
        if (results.has_desired())
            fields.push_back(at < r.desired.size() ? number(c.scaling.unscale(r.desired[at])) : "");
    });
    return fields;
}

std::string scaled_results_csv(const resultstable& results, const tableencoding& e)
{
    const auto put_line = [](std::string& out, const std::vector<std::string>& fields) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            if (k > 0) out += ',';
            out += fields[k];
        }
        out += "\r\n";
    };
    std::string out;
    put_line(out, scaled_header(results, e));
    for (const resultstable::row& r : results.rows())
        put_line(out, scaled_fields(results, e, r));
    return out;
}
