/*
 * Runs a network on a CSV table. The file is checked as readable, its rows are encoded with the
 * network's table encoding, and the log is opened and given its start and the encoded patterns.
 * answer_patterns then writes the answers in the table's terms.
 */
#include "tablerun.hpp"

#include "filechecks.hpp"
#include "refusal.hpp"
#include "runcommand.hpp"
#include "tables/tablepatterns.hpp"
#include "training/runlog.hpp"

int run_table(const runrequest& r, feedforward& net, const tableencoding& encoding)
{
    if (auto why = check_readable(r.data)) {
        tell(*why);
        return exit_refused;
    }
    tablepatternsread read = read_table_patterns(r.data, encoding, net.input_count(), net.output_count());
    if (!read.patterns) {
        // The reading error already names the line at fault, so the refusal carries no file.
        tell(refusal{"", read.error});
        return exit_refused;
    }
    dynamat& patterns = *read.patterns->inputs;
    textfile logfile;
    textfile* log = open_run_log(r, logfile);
    if (!r.log.empty() && !log) return exit_refused;
    if (log) {
        write_run_start(*log);
        write_run_patterns(*log, patterns);
    }
    return answer_patterns(r, net, patterns, read.patterns->desired, encoding.class_names(), log,
                           logfile, &encoding);
}
