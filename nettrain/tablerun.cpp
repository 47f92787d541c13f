#include "tablerun.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

#include "filechecks.hpp"
#include "refusal.hpp"
#include "runcommand.hpp"
#include "tables/csvtable.hpp"
#include "tables/rawrows.hpp"
#include "training/runlog.hpp"

namespace {

// As many rows as a pattern file may hold: the run's patterns are a matrix
// of int16 rows, as the pattern file's are.
constexpr std::size_t most_rows = 16380;

bool ends_with(const std::string& path, std::string_view ending)
{
    if (path.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), path.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          return a == std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

bool reads_as_table(const std::string& path, bool encoded)
{
    return ends_with(path, ".csv") || ends_with(path, ".tsv") || (encoded && ends_with(path, ".txt"));
}

int run_table(const runrequest& r, backpropnet& net, const tableencoding& encoding)
{
    if (auto why = check_readable(r.data)) {
        tell(*why);
        return exit_refused;
    }
    const csvread read = read_csv(r.data, csvoptions{});
    if (!read.table) {
        tell(refusal{"", read.error});
        return exit_refused;
    }
    const csvtable& table = *read.table;
    if (table.rows.empty()) {
        tell(refusal{r.data, "holds no rows"});
        return exit_refused;
    }
    if (table.rows.size() > most_rows) {
        tell(refusal{r.data, "holds " + std::to_string(table.rows.size()) +
                                 " rows, more than the 16380 a run takes"});
        return exit_refused;
    }
    // Every row encoded before anything is run or written.
    std::vector<encodedrow> rows;
    bool desired = true;
    for (std::size_t k = 0; k < table.rows.size(); ++k) {
        const std::vector<std::string>& fields = table.rows[k];
        const bool with_targets = fields.size() == encoding.columns.size();
        std::string why;
        std::optional<encodedrow> row = encode_row(encoding, fields, with_targets, why);
        if (!row) {
            tell(refusal{r.data, "line " + std::to_string(table.lines[k]) + ": " + why});
            return exit_refused;
        }
        desired = desired && with_targets &&
                  row->desired.size() == static_cast<std::size_t>(net.noutput);
        rows.push_back(std::move(*row));
    }
    std::unique_ptr<dynamat> patterns;
    try {
        patterns = std::make_unique<dynamat>(static_cast<std::int16_t>(rows.size()), net.ninput);
    } catch (const std::bad_alloc&) {
        tell(refusal{r.data, "not enough memory for its rows"});
        return exit_refused;
    }
    std::optional<std::vector<std::vector<double>>> targets;
    if (desired) targets.emplace();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (std::size_t j = 0; j < rows[k].inputs.size() && j < static_cast<std::size_t>(net.ninput); ++j)
            patterns->put(static_cast<std::int16_t>(k + 1), static_cast<std::int16_t>(j + 1),
                          rows[k].inputs[j]);
        if (targets) targets->push_back(std::move(rows[k].desired));
    }
    textfile logfile;
    textfile* log = open_run_log(r, logfile);
    if (!r.log.empty() && !log) return exit_refused;
    if (log) {
        write_run_start(*log);
        write_run_patterns(*log, *patterns);
    }
    return answer_patterns(r, net, *patterns, targets, encoding.class_names(), log, logfile,
                           &encoding);
}
