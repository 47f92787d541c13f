/*
 * Answers every pattern of a data file with the network's outputs. run_command reads the network
 * and checks the files, then sends a table to run_table; any other file it opens, reads and logs
 * itself. Both paths end in answer_patterns, which runs each pattern, closes the log and writes
 * the CSV, the answer lines or a summary. Log writes are checked through the pending run error
 * after each pattern, so a failing log stops the run early. Each refusal is told on standard error
 * and returned as exit_refused.
 */
#include "runcommand.hpp"

#include <charconv>
#include <cstdio>
#include <memory>
#include <new>

#include "backprop/feedforward.hpp"
#include "filechecks.hpp"
#include "networkfiles/networkfile.hpp"
#include "patternfile.hpp"
#include "stream/replacefile.hpp"
#include "summary.hpp"
#include "tables/tableanswers.hpp"
#include "tables/tablepatterns.hpp"
#include "tablerun.hpp"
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
        // to_chars without a precision gives the shortest text that reads back exactly (0.1 gives
        // "0.1"); 32 bytes hold any such double, and only the part up to ptr is appended.
        line.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
    }
    return line + "\n";
}

// A table's answers: one line per row, the target columns' answers
// (tableanswers.hpp) blank-separated.
std::string table_answer_line(const resultstable::row& r, const tableencoding& e)
{
    std::string line;
    for (const std::string& a : target_answers(e, r.outputs)) {
        if (!line.empty()) line += ' ';
        line += a;
    }
    return line + "\n";
}

} // namespace

textfile* open_run_log(const runrequest& r, textfile& logfile)
{
    // Null here is not a failure: callers tell the two nulls apart by whether r.log is empty.
    if (r.log.empty()) return nullptr;
    if (openrewrite(logfile, r.log) != 0) {
        ioresult();
        tell(refusal{r.log, "cannot be opened for writing"});
        return nullptr;
    }
    return &logfile;
}

int answer_patterns(const runrequest& r, feedforward& net, dynamat& patterns,
                    const std::optional<std::vector<std::vector<double>>>& desired,
                    std::vector<std::string> names, textfile* log, textfile& logfile,
                    const tableencoding* encoding)
{
    const std::int16_t count = patterns.nrows();
    resultstable results;
    // This check runs before the first pattern too, so the writes made before this call (the run
    // start and the patterns) count.
    bool logged = log_ok(log);
    // The loop ends after the first pattern whose log writes failed, leaving the rest unanswered,
    // since the command then ends refused.
    for (std::int16_t i = 1; i <= count && logged; ++i) {
        results.add(run_pattern(
            net, patterns, i,
            desired ? (*desired)[static_cast<std::size_t>(i - 1)] : std::vector<double>{}, log));
        logged = log_ok(log);
    }
    // The run end is written and the file closed only while the log is still good; a failed close
    // shows in ioresult, so both checks decide logged.
    if (log && logged) {
        write_run_end(*log);
        logfile.close();
        logged = log_ok(log) && ioresult() == 0;
    }
    if (!logged) {
        tell(refusal{r.log, "cannot be written"});
        return exit_refused;
    }
    // Names go in only when some were found, so an empty list leaves the results without class
    // names.
    if (!names.empty()) results.set_class_names(std::move(names));
    if (!r.csv.empty()) {
        const std::string text =
            encoding ? scaled_results_csv(results, *encoding) : results_csv(results);
        const replace_result written =
            replace_file(r.csv, [&text](filestream& s) { s.write(text.data(), text.size()); });
        if (!written.ok) {
            tell(refusal{r.csv, "cannot be written: " + written.reason});
            return exit_refused;
        }
    }
    std::string out;
    // Plain answer lines go out only when neither a log nor a CSV was asked for; otherwise
    // standard output gets the short summary.
    if (r.log.empty() && r.csv.empty())
        for (const resultstable::row& row : results.rows())
            out += encoding ? table_answer_line(row, *encoding) : answer_line(row);
    else
        out = answers_summary(results);
    // The flush makes a write error still held in stdout's buffer show here, where it can be
    // refused.
    if (std::fputs(out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        tell(refusal{"", "standard output cannot be written"});
        return exit_refused;
    }
    return exit_done;
}

int run_command(const runrequest& r)
{
    networkfile_read read = read_network_file(r.network, network_kinds::with_layered);
    // take hands over the network; null means it could not be read, and read.reason says why.
    const std::unique_ptr<feedforward> taken = read.take();
    if (!taken) {
        tell(refusal{r.network, read.reason});
        return exit_refused;
    }
    feedforward& net = *taken;
    const std::vector<commandfile> files = {{filerole::data, r.data},
                                            {filerole::network, r.network},
                                            {filerole::log, r.log},
                                            {filerole::results, r.csv}};
    // All the files are checked before any of them is opened for writing below, so a refusal here
    // leaves every one untouched.
    if (auto w = check_written(files)) {
        tell(*w);
        return exit_refused;
    }
    // Whether the data reads as a table depends on the network carrying an encoding; a table with
    // no encoding to decode its rows is refused rather than read as patterns.
    if (reads_as_table(r.data, read.encoding.has_value())) {
        if (!read.encoding) {
            tell(refusal{r.data, "is a table, but the network carries no table encoding to read "
                                 "its rows with (give it a pattern file)"});
            return exit_refused;
        }
        return run_table(r, net, *read.encoding);
    }
    textfile data;
    std::int16_t count = 0;
    // false asks only for the inputs on each line, as Run needs; count receives the number of
    // patterns.
    if (auto d = open_patterns(data, r.data, net.input_count(), net.output_count(), false, count)) {
        tell(*d);
        return exit_refused;
    }
    textfile logfile;
    textfile* log = open_run_log(r, logfile);
    // A log was asked for but could not be opened, and open_run_log has already told why.
    if (!r.log.empty() && !log) return exit_refused;
    std::unique_ptr<dynamat> patterns;
    // count rows of input_count numbers may not fit in memory, so bad_alloc becomes a refusal
    // instead of ending the process.
    try {
        patterns = std::make_unique<dynamat>(count, net.input_count());
    } catch (const std::bad_alloc&) {
        tell(refusal{r.data, "not enough memory for its patterns"});
        return exit_refused;
    }
    // The log's start goes in before the patterns are read and the patterns after, the order the
    // log holds them in.
    if (log) write_run_start(*log);
    if (!read_run_patterns(data, *patterns)) {
        tell(refusal{r.data, "cannot be read"});
        return exit_refused;
    }
    if (log) write_run_patterns(*log, *patterns);
    // The desired outputs, where the file has them, for the results only.
    const auto desired = read_desired_outputs(r.data, net.input_count(), net.output_count(), count);
    // A pattern file names its classes itself; an encoded network's are
    // the table's where the file names none.
    std::vector<std::string> names;
    // Class names come from the file first; the encoding's names fill in only when the file gives
    // none.
    if (auto found = read_class_names(r.data, net.output_count()))
        names = std::move(*found);
    else if (read.encoding)
        names = read.encoding->class_names();
    // nullptr: a pattern file is answered in the network's own terms, with no table scaling.
    return answer_patterns(r, net, *patterns, desired, std::move(names), log, logfile, nullptr);
}
