/*
 * Lets a run use a CSV or TSV table as its patterns. read_csv reads the file, then encode_row
 * encodes every row against the encoding the network carries. Only after all rows encode is the
 * input matrix built. Desired outputs are kept only when every row supplies them. Any failing row
 * refuses the whole table with the file's path and the row's line.
 */
#include "tables/tablepatterns.hpp"

#include <algorithm>
#include <cctype>
#include <new>
#include <string_view>

#include "tables/csvtable.hpp"
#include "tables/rawrows.hpp"

namespace {

// Only the characters of path are lowered, so ending must be given in lower case: "DATA.CSV"
// matches ".csv", but ".CSV" would match nothing.
bool ends_with(const std::string& path, std::string_view ending)
{
    if (path.size() < ending.size()) return false;
    return std::equal(
        ending.begin(), ending.end(), path.end() - static_cast<std::ptrdiff_t>(ending.size()),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

tablepatternsread refused(const std::string& path, const std::string& why)
{
    return {std::nullopt, path + ": " + why};
}

} // namespace

bool reads_as_table(const std::string& path, bool encoded)
{
    return ends_with(path, ".csv") || ends_with(path, ".tsv") ||
           (encoded && ends_with(path, ".txt"));
}

tablepatternsread read_table_patterns(const std::string& path, const tableencoding& encoding,
                                      std::int16_t ninput, std::int16_t noutput)
{
    const csvread read = read_csv(path, csvoptions{});
    if (!read.table) return {std::nullopt, read.error};
    const csvtable& table = *read.table;
    if (table.rows.empty()) return refused(path, "holds no rows");
    if (table.rows.size() > table_run_rows)
        return refused(path, "holds " + std::to_string(table.rows.size()) +
                                 " rows, more than the 16380 a run takes");
    // Every row encoded before anything is run or written.
    std::vector<encodedrow> rows;
    bool desired = true;
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const std::vector<std::string>& fields = table.rows[k];
        // A row with as many fields as the encoding has columns is taken to hold the targets; with
        // 5 encoded columns, a 4-field row is encoded as features alone.
        const bool with_targets = fields.size() == encoding.columns.size();
        std::string why;
        std::optional<encodedrow> row = encode_row(encoding, fields, with_targets, why);
        // table.lines[k] is the row's line in the file, not its index, so the message points at
        // the text the user sees.
        if (!row) return refused(path, "line " + std::to_string(table.lines[k]) + ": " + why);
        // One row without targets, or with a different number of desired values than noutput,
        // leaves the whole table without desired outputs.
        desired =
            desired && with_targets && row->desired.size() == static_cast<std::size_t>(noutput);
        rows.push_back(std::move(*row));
    }
    tablepatterns out;
    try {
        // rows.size() is at most table_run_rows here, so it fits int16.
        out.inputs = std::make_unique<dynamat>(static_cast<std::int16_t>(rows.size()), ninput);
    } catch (const std::bad_alloc&) {
        return refused(path, "not enough memory for its rows");
    }
    if (desired) out.desired.emplace();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Inputs beyond the network's are left out; missing ones stay 0.
        const std::size_t n =
            std::min(rows[k].inputs.size(), static_cast<std::size_t>(out.inputs->ncols()));
        for (std::size_t j = 0; j < n; ++j)
            out.inputs->put(static_cast<std::int16_t>(k + 1), static_cast<std::int16_t>(j + 1),
                            rows[k].inputs[j]);
        if (out.desired) out.desired->push_back(std::move(rows[k].desired));
    }
    return {std::move(out), {}};
}
