#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "session/logproposal.hpp"

class resultstable;

// What keeps a Train or Run from starting, told after the beep and "Setup
// not complete !". A log is proposed only when the log alone is missing.
struct missingsetup {
    std::string_view command; // "Train" or "Run"
    bool network = false;     // each true when missing
    bool datafile = false;
    bool logfile = false;
    logproposal proposal;
};

// What the session needs of whoever shows it to the user (the main window):
// status texts, error boxes, the event pass of a training run and the
// figures it shows. The session itself knows nothing of windows, so that it
// can be driven and read without them.
class sessionhost {
public:
    virtual ~sessionhost() = default;

    // The status line's text.
    virtual void showstatus(std::string_view text) = 0;
    // A failure the user must see: an ownerless box with the text and OK.
    virtual void reporterror(std::string_view text) = 0;
    virtual void beep() = 0;
    // A yes-or-no question; true for yes.
    virtual bool confirm(std::string_view caption, std::string_view question) = 0;
    // Train or Run cannot start: the user is told what is missing. When the
    // log alone is, the host may give the session a log (the one proposed,
    // or another the user chooses) and answer true: the command goes on.
    virtual bool setup_missing(const missingsetup& missing) = 0;

    // A training run began or ended (session::state()).
    virtual void run_state_changed() = 0;
    // The parameters now in the network: a run has just applied them.
    virtual void showparameters() = 0;
    // The epoch count and summed error of the running training loop.
    virtual void show_progress(std::int32_t epoch, double error) = 0;
    // The event pass of a training run, every few milliseconds: the latest
    // progress reaches the screen and the commands waiting are handled (they
    // may call back into the session).
    virtual void event_pass() = 0;
    // Run has answered its pattern number `pattern` (1-based).
    virtual void show_pattern(std::int32_t pattern) = 0;
    // The summed error of the Run just finished, where the file has the
    // desired outputs; none otherwise.
    virtual void show_run_error(std::optional<double> error) = 0;
    // What the network answered to each pattern of the Train or Run just
    // finished, under a title such as "Train on <file>".
    virtual void show_results(std::string_view title, const resultstable& results) = 0;
    // Why the training run just finished ended, with its figures.
    virtual void show_training_end(std::string_view why) = 0;
};
