/*
 * Converts raw CSV fields to network values and network outputs back to answers through a learnt
 * tableencoding. encode_field handles one field: a word column becomes one-of-N 0s and 1s, and a
 * number column is scaled and rounded as a pattern file stores it. encode_row walks the encoding's
 * columns in order with a separate cursor into the fields, because a features-only row has no
 * target fields. answer_of reverses the mapping, taking one output per number target and one per
 * word of a word target.
 */
#include "tables/rawrows.hpp"

#include <algorithm>
#include <cmath>

#include "tables/csvtable.hpp"
#include "tables/importfiles.hpp"

namespace {

// Control characters become spaces so a field holding tabs or newlines cannot break the message; a
// cut field ends in "...".
std::string quoted(std::string_view text)
{
    // A huge field is named by its start: the message stays one short line.
    constexpr std::size_t most = 40;
    std::string shown(text.substr(0, most));
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ') c = ' ';
    return "\"" + shown + (text.size() > most ? "...\"" : "\"");
}


} // namespace

bool encode_field(const encodedcolumn& column, std::string_view field, char separator,
                  std::vector<double>& out, std::string& why)
{
    const std::string where = "column \"" + column.name + "\": ";
    const std::string_view text = trimmed(field);
    if (text.empty()) {
        why = where + "a value is missing";
        return false;
    }
    if (!column.words.empty()) {
        std::size_t k = 0;
        // k stops at words.size() when no word matches exactly; that value means "not found"
        // below.
        while (k < column.words.size() && column.words[k] != text)
            ++k;
        // Classes given by number in the table: "2" is the third word. Not
        // where the words are numbers themselves (labels 1, 2, 3), where "0"
        // would otherwise be read as the label 1.
        const bool numbered = std::any_of(column.words.begin(), column.words.end(), [&](const std::string& w) {
            double x = 0.0;
            return table_number(w, separator, x);
        });
        double n = 0.0;
        // A field is read as a class number only when no word matched, no word is itself a number,
        // and the value is whole and in 0..N-1: with words a, b, c, "2" gives k = 2, while "3" and
        // "1.5" stay unmatched.
        if (k == column.words.size() && !numbered && table_number(text, separator, n) && n >= 0.0 &&
            n < double(column.words.size()) && n == std::floor(n))
            k = static_cast<std::size_t>(n);
        if (k == column.words.size()) {
            why = where + quoted(text) + " is not one of the column's words";
            return false;
        }
        // Exactly one 1, at the matched word: k = 1 of three words appends 0, 1, 0.
        for (std::size_t w = 0; w < column.words.size(); ++w)
            out.push_back(w == k ? 1.0 : 0.0);
        return true;
    }
    double x = 0.0;
    if (!table_number(text, separator, x)) {
        why = where + quoted(text) + " is not a number";
        return false;
    }
    if (!std::isfinite(x)) {
        why = where + quoted(text) + " is not a finite number";
        return false;
    }
    // The length test applies to the rounded value, the one that is appended.
    const double y = pattern_rounded(column.scaling.scale(x));
    // A pattern file reads a number of at most 64 characters.
    if (!std::isfinite(y) || pattern_number(y).size() > 64) {
        why = where + quoted(text) + " scales to a number too large for a pattern file";
        return false;
    }
    out.push_back(y);
    return true;
}

std::optional<encodedrow> encode_row(const tableencoding& e, const std::vector<std::string>& fields,
                                     bool with_targets, std::string& why)
{
    std::size_t features = 0;
    for (const encodedcolumn& c : e.columns)
        if (c.use == encodedcolumn::role::feature) ++features;
    const bool whole = fields.size() == e.columns.size();
    if (!whole && fields.size() != features) {
        why = "the row holds " + std::to_string(fields.size()) + " fields; the table has " +
              std::to_string(e.columns.size()) + " columns, " + std::to_string(features) +
              " of them features";
        return std::nullopt;
    }
    encodedrow row;
    std::size_t at = 0; // the field of the next column the row holds
    for (const encodedcolumn& c : e.columns) {
        const bool held = whole || c.use == encodedcolumn::role::feature;
        if (!held) continue;
        // at advances only over columns the row holds, so in a features-only row it skips past no
        // target field.
        const std::string& field = fields[at++];
        if (c.use == encodedcolumn::role::feature) {
            if (!encode_field(c, field, ';', row.inputs, why)) return std::nullopt;
        } else if (c.use == encodedcolumn::role::target && whole && with_targets) {
            if (!encode_field(c, field, ';', row.desired, why)) return std::nullopt;
        }
    }
    return row;
}

answer answer_of(const tableencoding& e, const std::vector<double>& outputs)
{
    answer a;
    std::size_t at = 0;
    for (const encodedcolumn& c : e.columns) {
        if (c.use != encodedcolumn::role::target) continue;
        if (c.words.empty()) {
            if (at < outputs.size()) a.values.push_back(c.scaling.unscale(outputs[at]));
            // at advances even when the outputs run short, so later targets keep their positions;
            // the missing value is just not pushed.
            ++at;
            continue;
        }
        // The class whose output is largest; the first of equal ones.
        std::size_t best = 0;
        double bestv = 0.0;
        for (std::size_t w = 0; w < c.words.size(); ++w) {
            // Missing outputs count as 0 in values, but a class is named only when its own output
            // exists.
            const double v = at + w < outputs.size() ? outputs[at + w] : 0.0;
            a.values.push_back(v);
            if (w == 0 || v > bestv) {
                best = w;
                bestv = v;
            }
        }
        if (at + best < outputs.size()) {
            if (!a.chosen.empty()) a.chosen += ", ";
            a.chosen += c.words[best];
        }
        at += c.words.size();
    }
    return a;
}
