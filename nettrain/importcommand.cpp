/*
 * Runs the import command: it reads the CSV table, encodes it with import_table, writes the
 * pattern file and optional check file with write_import, then prints a summary. Each failing step
 * tells a refusal and returns exit_refused before any later step runs. The summary is therefore
 * printed only after the files are written, and it ends with a suggested training command built
 * from propose_network. The helpers build English counts, comma-joined lists and shell-quoted file
 * names.
 */
#include "importcommand.hpp"

#include <cstdio>
#include <filesystem>

#include "refusal.hpp"
#include "core/transfer.hpp"
#include "tables/importfiles.hpp"
#include "tables/networkproposal.hpp"

namespace {

// Plural by suffix: counted(1, "class") gives "1 class", counted(3, "class") gives "3 classes",
// counted(0, "row") gives "0 rows".
std::string counted(std::size_t n, const std::string& word)
{
    const bool es = word.ends_with("s");
    return std::to_string(n) + " " + word + (n == 1 ? "" : es ? "es" : "s");
}

// Joins with ", " and adds no quoting: {"setosa","virginica"} gives "setosa, virginica", and no
// words give an empty string.
std::string quoted_list(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : ", ") + w;
    return text;
}

// A file name as a shell reads it back: quoted when it holds anything but
// the characters of a plain name.
std::string shell_word(const std::string& name)
{
    // An empty name is never plain, so it becomes ''.
    const bool plain = !name.empty() && name.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789._/-+,=:") == std::string::npos;
    if (plain) return name;
    std::string quoted = "'";
    // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
    // 'it'\''s'.
    for (const char c : name)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A first training run that works on what was written: the proposed shape
// and transfer functions, which the defaults (linear outputs) are not for
// classes.
std::string next_step(const importrequest& m, const tableencoding& encoding)
{
    // The shape and both transfer names come from the proposal, looked up in transfer_table by its
    // signal numbers.
    const networkproposal p = propose_network(encoding);
    std::string line = "Train it with: nettrain train " + std::to_string(p.inputs) + "-" +
                       std::to_string(p.hidden) + "-" + std::to_string(p.outputs) + " " + shell_word(m.out) +
                       " --transfer " + std::string(transfer_table[p.hidden_signal].name) + "," +
                       std::string(transfer_table[p.output_signal].name);
    if (!m.check.empty()) line += " --check " + shell_word(m.check);
    return line + "\n";
}

// What the import found, for the user: the table, the inputs, the outputs,
// the notes and the files.
std::string import_summary(const importrequest& m, const csvtable& t, const importresult& r)
{
    // Any separator other than tab or ';' is shown as ','.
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
        // A target with no words is numeric and takes one output; otherwise its class words are
        // listed.
        text += c.words.empty() ? std::string("a number (1 output)")
                                : counted(c.words.size(), "class") + " (" + quoted_list(c.words) + ")";
        text += ".\n";
    }
    for (const std::string& note : r.notes)
        text += "Note: " + note + ".\n";
    text += "Wrote " + m.out + " (" + counted(r.train.size(), "pattern") + ")";
    if (!m.check.empty()) text += " and " + m.check + " (" + counted(r.check.size(), "pattern") + ")";
    return text + ".\n" + next_step(m, r.encoding);
}

} // namespace

int import_command(const importrequest& m)
{
    const csvread read = read_csv(m.table, m.csv);
    if (!read.table) {
        // The read error is told without a path, unlike the import error below.
        tell(refusal{{}, read.error});
        return exit_refused;
    }
    const importresult result = import_table(*read.table, m.options);
    if (!result.ok) {
        tell(refusal{m.table, result.error});
        return exit_refused;
    }
    importwrite how;
    // The default title uses only the table's file name: "data/iris.csv" gives "Imported from
    // iris.csv".
    how.title = m.title.empty()
                    ? "Imported from " + std::filesystem::path(m.table).filename().string()
                    : m.title;
    how.parameters = m.parameters;
    how.carry_encoding = m.carry_encoding;
    // write_import returns an empty string on success, otherwise the reason.
    if (const std::string why = write_import(m.table, result, m.out, m.check, how); !why.empty()) {
        tell(refusal{{}, why});
        return exit_refused;
    }
    const std::string summary = import_summary(m, *read.table, result);
    std::fputs(summary.c_str(), stdout);
    return exit_done;
}
