#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "session/sessionhost.hpp"
#include "textfiles/textfile.hpp"
#include "training/samefile.hpp"
#include "vectors/dynamat.hpp"

// What a data, log or network file step came to: done, or the reason the
// user is told.
class stepresult {
public:
    static stepresult done() { return stepresult(); }
    static stepresult failed(std::string reason) { return stepresult(std::move(reason)); }
    bool ok() const { return reason_.empty(); }
    const std::string& reason() const { return reason_; }

private:
    stepresult() = default;
    explicit stepresult(std::string reason) : reason_(std::move(reason)) {}
    std::string reason_; // empty when done
};

// A pattern file refused: the heading ("Error reading datafile !") and,
// where it is known, why ("It holds no patterns.").
stepresult pattern_file_refused(const std::string& heading, const std::string& why);

// The data and log files of Train and Run: their names as chosen (whole
// paths, case kept), their handles, and the one path by which a failure to
// open, read or write them reaches the user. Nothing is opened until a
// command needs it.
class runfiles {
public:
    explicit runfiles(sessionhost& host) : host_(host) {}
    ~runfiles();
    runfiles(const runfiles&) = delete;
    runfiles& operator=(const runfiles&) = delete;

    const std::string& datafilename() const { return datafilename_; }
    const std::string& logfilename() const { return logfilename_; }
    bool dataspecified() const { return dataspecified_; }
    bool logspecified() const { return logspecified_; }
    bool dataopen() const { return dataopen_; }
    bool logopen() const { return logopen_; }
    bool appendlog() const { return appendlog_; }
    // Both files are chosen: Train and Run may start.
    bool specified() const { return dataspecified_ && logspecified_; }

    // A choice begins: the name is the file dialog's pattern ("*.dat",
    // "*.log") until a file is chosen, and is the name the dialog starts from.
    const std::string& begin_data_choice() { return datafilename_ = "*.dat"; }
    const std::string& begin_log_choice() { return logfilename_ = "*.log"; }
    // The data file is name from now on (chosen or dropped).
    void use_data_file(const std::string& name);
    // The data file choice was cancelled: no data file.
    void forget_data_file();
    void closedatafile();
    // The log is name from now on, rewritten or appended to by the next run.
    void use_log_file(const std::string& name, bool append);
    // Closes the log; a failure of its last write is told.
    void closelogfile();
    // The log last closed (empty when none).
    const std::string& lastlogname() const { return lastlogname_; }
    // The log the editor shows: the chosen one, or else the one last closed;
    // empty when none.
    std::string log_to_show() const { return logspecified_ ? logfilename_ : lastlogname_; }

    // The steps of a command. Each gives its result; report tells the user
    // of a failure and gives r.ok().
    bool report(const stepresult& r);
    // Opens the data and log files that are not open yet; on failure nothing
    // is left open that was not open before. A new command's log writes are
    // checked from here.
    stepresult open();
    // The same in two steps, so that the data can be checked before the log
    // is emptied: the data file, then the log. A log that fails, or give_up
    // after a refused check, closes a data file that open_data opened.
    stepresult open_data();
    stepresult open_log();
    void give_up_data();
    // Whether path is the data file or the log file in use (the same file,
    // through links too): "data file", "log file", or empty.
    std::string in_use(const std::string& path) const;
    // Reopens the data file at its first line.
    stepresult rewind_data();
    // The data file's pattern count, read from its first line (refused when
    // there are none or too many); the file is left at its first pattern.
    stepresult count_patterns(std::int16_t& count);

    // The data file, open at the step the command has reached.
    textfile& datafile() { return datafile_; }
    // The log of the command under way.
    textfile& log() { return logfile_; }
    // True while every log write of this command succeeded; otherwise tells
    // the user once and closes the log handle.
    bool log_written();
    bool log_failed() const { return logfailed_; }

private:
    sessionhost& host_;
    std::string datafilename_;
    std::string logfilename_;
    std::string lastlogname_; // the log last closed
    textfile datafile_;
    textfile logfile_;
    bool dataspecified_ = false;
    bool logspecified_ = false;
    bool dataopen_ = false;
    bool logopen_ = false;
    bool appendlog_ = false;
    bool logfailed_ = false;  // a log write failed in this command
    bool openeddata_ = false; // this command opened the data file
};
