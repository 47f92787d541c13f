#include "runcommand.hpp"

#include <charconv>
#include <cstdio>
#include <memory>
#include <new>

#include "backprop/backpropnet.hpp"
#include "filechecks.hpp"
#include "networkfiles/networkfile.hpp"
#include "patternfile.hpp"
#include "stream/replacefile.hpp"
#include "summary.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/runerror.hpp"
#include "textfiles/textopen.hpp"
#include "training/patternlines.hpp"
#include "training/resultscsv.hpp"
#include "training/runerrors.hpp"
#include "training/runlog.hpp"

namespace {

// Whether every log write so far reached the file.
bool log_ok(const textfile* log)
{
    if (!log) return true;
    io_check(); // a plain write leaves its failure pending: it counts too
    return take_run_error() == 0;
}

// The outputs, blank-separated, each the shortest text that reads back as the
// same number: what a script reads on.
std::string answer_line(const resultstable::row& r)
{
    std::string line;
    for (const double x : r.outputs) {
        if (!line.empty()) line += ' ';
        char buffer[32];
        line.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
    }
    return line + "\n";
}

} // namespace

int run_command(const runrequest& r)
{
    networkfile_read read = read_network_file(r.network);
    if (!read.network) {
        tell(refusal{r.network, read.reason});
        return exit_refused;
    }
    backpropnet& net = *read.network;
    const std::vector<commandfile> files = {{filerole::data, r.data},
                                            {filerole::network, r.network},
                                            {filerole::log, r.log},
                                            {filerole::results, r.csv}};
    if (auto w = check_written(files)) {
        tell(*w);
        return exit_refused;
    }
    textfile data;
    std::int16_t count = 0;
    if (auto d = open_patterns(data, r.data, net.ninput, net.noutput, false, count)) {
        tell(*d);
        return exit_refused;
    }
    textfile logfile;
    textfile* log = nullptr;
    if (!r.log.empty()) {
        if (openrewrite(logfile, r.log) != 0) {
            ioresult();
            tell(refusal{r.log, "cannot be opened for writing"});
            return exit_refused;
        }
        log = &logfile;
    }
    std::unique_ptr<dynamat> patterns;
    try {
        patterns = std::make_unique<dynamat>(count, net.ninput);
    } catch (const std::bad_alloc&) {
        tell(refusal{r.data, "not enough memory for its patterns"});
        return exit_refused;
    }
    if (log) write_run_start(*log);
    if (!read_run_patterns(data, *patterns)) {
        tell(refusal{r.data, "cannot be read"});
        return exit_refused;
    }
    if (log) write_run_patterns(*log, *patterns);
    // The desired outputs, where the file has them, for the results only.
    const auto desired = read_desired_outputs(r.data, net.ninput, net.noutput, count);
    resultstable results;
    bool logged = log_ok(log);
    for (std::int16_t i = 1; i <= count && logged; ++i) {
        results.add(run_pattern(
            net, *patterns, i,
            desired ? (*desired)[static_cast<std::size_t>(i - 1)] : std::vector<double>{}, log));
        logged = log_ok(log);
    }
    if (log && logged) {
        write_run_end(*log);
        logfile.close();
        logged = log_ok(log) && ioresult() == 0;
    }
    if (!logged) {
        tell(refusal{r.log, "cannot be written"});
        return exit_refused;
    }
    if (auto names = read_class_names(r.data, net.noutput))
        results.set_class_names(std::move(*names));
    if (!r.csv.empty()) {
        const std::string text = results_csv(results);
        const replace_result written =
            replace_file(r.csv, [&text](filestream& s) { s.write(text.data(), text.size()); });
        if (!written.ok) {
            tell(refusal{r.csv, "cannot be written: " + written.reason});
            return exit_refused;
        }
    }
    std::string out;
    if (r.log.empty() && r.csv.empty())
        for (const resultstable::row& row : results.rows())
            out += answer_line(row);
    else
        out = answers_summary(results);
    if (std::fputs(out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        tell(refusal{"", "standard output cannot be written"});
        return exit_refused;
    }
    return exit_done;
}
