#include "importcommand.hpp"

#include <cstdio>
#include <filesystem>

#include "refusal.hpp"
#include "tables/importfiles.hpp"

namespace {

std::string counted(std::size_t n, const std::string& word)
{
    const bool es = word.ends_with("s");
    return std::to_string(n) + " " + word + (n == 1 ? "" : es ? "es" : "s");
}

std::string quoted_list(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : ", ") + w;
    return text;
}

// What the import found, for the user: the table, the inputs, the outputs,
// the notes and the files.
std::string import_summary(const importrequest& m, const csvtable& t, const importresult& r)
{
    const char* separator = t.separator == '\t' ? "tab" : t.separator == ';' ? "';'" : "','";
    std::string text = "Read " + m.table + ": " + counted(t.rows.size(), "row") + ", " +
                       counted(t.names.size(), "column") + (t.header ? " (a header row" : " (no header row") +
                       ", separator " + separator + ").\n";
    std::size_t features = 0;
    for (const encodedcolumn& c : r.encoding.columns)
        if (c.use == encodedcolumn::role::feature) ++features;
    text += "Features: " + counted(features, "column") + ", " +
            counted(static_cast<std::size_t>(r.encoding.inputs()), "input") + ".\n";
    for (const encodedcolumn& c : r.encoding.columns) {
        if (c.use != encodedcolumn::role::target) continue;
        text += "Target \"" + c.name + "\": ";
        text += c.words.empty() ? std::string("a number (1 output)")
                                : counted(c.words.size(), "class") + " (" + quoted_list(c.words) + ")";
        text += ".\n";
    }
    for (const std::string& note : r.notes)
        text += "Note: " + note + ".\n";
    if (r.dropped > 0) text += "Rows dropped: " + std::to_string(r.dropped) + ".\n";
    text += "Wrote " + m.out + " (" + counted(r.train.size(), "pattern") + ")";
    if (!m.check.empty()) text += " and " + m.check + " (" + counted(r.check.size(), "pattern") + ")";
    return text + ".\n";
}

} // namespace

int import_command(const importrequest& m)
{
    const csvread read = read_csv(m.table, m.csv);
    if (!read.table) {
        tell(refusal{{}, read.error});
        return exit_refused;
    }
    const importresult result = import_table(*read.table, m.options);
    if (!result.ok) {
        tell(refusal{m.table, result.error});
        return exit_refused;
    }
    importwrite how;
    how.title = m.title.empty()
                    ? "Imported from " + std::filesystem::path(m.table).filename().string()
                    : m.title;
    how.parameters = m.parameters;
    how.carry_encoding = m.carry_encoding;
    if (const std::string why = write_import(m.table, result, m.out, m.check, how); !why.empty()) {
        tell(refusal{{}, why});
        return exit_refused;
    }
    const std::string summary = import_summary(m, *read.table, result);
    std::fputs(summary.c_str(), stdout);
    return exit_done;
}
