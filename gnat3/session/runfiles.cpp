/*
 * Keeps the data and log files of Train and Run: their names, whether each is specified and open,
 * and their opening, rewinding and closing. Every failure becomes a stepresult reason, which
 * report hands to the host's reporterror. open_data runs before open_log. openeddata_ marks a data
 * file this command opened, so that a failure afterwards closes only that file. log_written sets
 * logfailed_, so a failed log is told once per command; open_data clears it again.
 */
#include "session/runfiles.hpp"

#include <sys/stat.h>

#include "textfiles/ioresult.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/patternread.hpp"
#include "textfiles/runerror.hpp"
#include "textfiles/textopen.hpp"
#include "training/patterncheck.hpp"
#include "training/samefile.hpp"
#include "training/runerrors.hpp"

namespace {

// Any path that stat succeeds on counts as existing, whatever kind of file it is.
bool file_exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

runfiles::~runfiles()
{
    if (dataopen_) datafile_.close();
    if (logopen_) logfile_.close();
    ioresult(); // nobody is left to tell
}

void runfiles::use_data_file(const std::string& name)
{
    datafilename_ = name;
    dataspecified_ = true;
    host_.showstatus("Datafile specified");
}

void runfiles::forget_data_file()
{
    datafilename_.clear();
    dataspecified_ = false;
    host_.showstatus("Datafile needs to be specified");
}

void runfiles::closedatafile()
{
    if (dataopen_) datafile_.close();
    ioresult(); // a file read from has nothing to lose on closing
    dataopen_ = false;
    // The data file also stops being specified, so specified() stays false until a data file is
    // chosen again.
    dataspecified_ = false;
}

void runfiles::use_log_file(const std::string& name, bool append)
{
    logfilename_ = name;
    logspecified_ = true;
    logopen_ = false;
    appendlog_ = append;
    host_.showstatus("Logfile specified");
}

void runfiles::closelogfile()
{
    bool failed = false;
    if (logopen_) {
        logfile_.close();
        failed = ioresult() != 0;
    }
    logopen_ = false;
    logspecified_ = false;
    // The name is kept here, so that log_to_show still finds this log once logspecified_ is
    // cleared.
    lastlogname_ = logfilename_;
    // The log's last lines are written here: a failure must not pass unseen.
    if (failed) report(stepresult::failed("Could not write the log file " + logfilename_));
}

bool runfiles::report(const stepresult& r)
{
    if (!r.ok()) host_.reporterror(r.reason());
    return r.ok();
}

stepresult runfiles::open()
{
    const stepresult data = open_data();
    // The log is only tried once the data file is open; a data failure leaves the log untouched.
    return data.ok() ? open_log() : data;
}

stepresult runfiles::open_data()
{
    // When the data file is already open, openeddata_ stays false, so give_up_data leaves that
    // file open.
    logfailed_ = false;
    openeddata_ = false;
    if (dataopen_) return stepresult::done();
    if (openread(datafile_, datafilename_) != 0)
        return stepresult::failed("Could not open the data file " + datafilename_);
    dataopen_ = true;
    openeddata_ = true;
    return stepresult::done();
}

stepresult runfiles::open_log()
{
    if (logopen_) return stepresult::done();
    // Rewriting the log must never empty the patterns it learns from.
    if (datafile_.sameas(logfilename_)) {
        give_up_data();
        return stepresult::failed("The log file cannot be the data file " + logfilename_);
    }
    // Append to a log that does not exist yet starts it.
    const bool append = appendlog_ && file_exists(logfilename_);
    const std::int16_t result =
        append ? openappend(logfile_, logfilename_) : openrewrite(logfile_, logfilename_);
    if (result != 0) {
        give_up_data();
        return stepresult::failed("Could not open the log file " + logfilename_);
    }
    logopen_ = true;
    return stepresult::done();
}

void runfiles::give_up_data()
{
    // A data file that was open before this command stays open.
    if (!openeddata_) return;
    datafile_.close();
    ioresult();
    dataopen_ = false;
    openeddata_ = false;
}

std::string runfiles::in_use(const std::string& path) const
{
    // When one path is both files, it is named the data file.
    if (dataspecified_ && names_same_file(path, datafilename_)) return "data file";
    if (logspecified_ && names_same_file(path, logfilename_)) return "log file";
    return {};
}

stepresult runfiles::rewind_data()
{
    // On failure dataopen_ is cleared, so the next open_data reopens the file.
    if (datafile_.reset()) return stepresult::done();
    ioresult();
    dataopen_ = false;
    return stepresult::failed("Could not open the data file " + datafilename_);
}

stepresult pattern_file_refused(const std::string& heading, const std::string& why)
{
    // For example, "Error reading datafile !" with "It holds no patterns." becomes "Error reading
    // datafile ! It holds no patterns."; an empty why gives the heading alone.
    return stepresult::failed(why.empty() ? heading : heading + " " + why);
}

stepresult runfiles::count_patterns(std::int16_t& count)
{
    const patterncheck looked = count_pattern_lines(datafile_, count);
    return looked.ok() ? stepresult::done() : pattern_file_refused("Error reading datafile !", looked.why());
}

bool runfiles::log_written()
{
    // After the first failure, later calls just return false without telling the user again.
    if (logfailed_) return false;
    io_check(); // a plain write leaves its failure pending: report it too
    if (take_run_error() == 0) return true;
    logfailed_ = true;
    logfile_.close();
    ioresult();
    logopen_ = false; // the next Train or Run opens it afresh
    // report returns false for this failed result, so the caller stops writing.
    return report(stepresult::failed("Could not write the log file " + logfilename_));
}
