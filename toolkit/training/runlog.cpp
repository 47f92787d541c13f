/*
 * Writes Run's log sections and runs single patterns. Read failures are caught by the recording
 * run-error hook and turned into a false result instead of ending the program.
 */
#include "training/runlog.hpp"

#include "backprop/feedforward.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/patternread.hpp"
#include "training/responselog.hpp"
#include "training/runerrors.hpp"

void write_run_start(textfile& log) { writetitle(log, "  ------ Run Start ------"); }

bool read_run_patterns(textfile& data, dynamat& patterns)
{
    // Clears any earlier code, so that only a failure during this read decides the result.
    take_run_error();
    // A bad number is read as the reader reads it: Run only looks.
    readmatrix(data, patterns);
    return take_run_error() == 0;
}

void write_run_patterns(textfile& log, const dynamat& patterns)
{
    log.write("DATA MATRIX");
    log.writeln();
    writematrix(log, patterns);
    writetitle(log, "Network response");
}

resultstable::row run_pattern(feedforward& net, dynamat& patterns, std::int16_t i,
                              std::vector<double> desired, textfile* log)
{
    dynavec* input = nullptr;
    patterns.getrow(i, input);
    net.run(*input);
    if (log) {
        write_response(*log, *input, net, false);
        // write_response writes no line end, so each answer line is ended here.
        log->writeln();
    }
    return result_row(*input, net, std::move(desired));
}

void write_run_end(textfile& log)
{
    writetitle(log, "Run Complete");
    // Flushing here means a failed write at the end still reaches the error hook.
    log.flush();
}
