#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "backprop/backpropnet.hpp"
#include "backprop/feedforward.hpp"
#include "networkfiles/tableencoding.hpp"
#include "session/checkfile.hpp"
#include "session/netundo.hpp"
#include "session/records.hpp"
#include "session/runfiles.hpp"
#include "session/sessionhost.hpp"
#include "tables/tablepatterns.hpp"
#include "training/errorcurve.hpp"
#include "training/patterncheck.hpp"
#include "training/trainingend.hpp"
#include "vectors/dynamat.hpp"
#include "vectors/dynavec.hpp"

// Where a training run is. Commands arrive during a run through the event
// pass; the command table says which of them a run refuses.
enum class runstate {
    idle,
    training, // a Train command's run
    stopping, // Stop was pressed: the run ends after the current epoch
};


// How an Open ended.
enum class openoutcome { opened, unreadable, nonetwork };

// One user's work in the desktop trainer: the network, the data and log
// files, the parameters of a run, and the work of the commands on them (New,
// Open and Save's file work, Train, Run and their logs). It shows nothing
// itself: it reports through its host, which asks the user any questions
// before calling in. File names are kept as given (whole paths, case kept).
class session {
public:
    explicit session(sessionhost& host);
    ~session();
    session(const session&) = delete;
    session& operator=(const session&) = delete;

    // The network: none until New or Open. A three-layer backpropnet, or a
    // layerednet of more hidden layers (or of functions only it has).
    feedforward* network() const { return net_.get(); }
    // The network when it is a three-layer backpropnet, else none.
    backpropnet* three_layer() const { return dynamic_cast<backpropnet*>(net_.get()); }
    // Replaces the network as it is (its changed mark stays).
    void set_network(std::unique_ptr<feedforward> net) { net_ = std::move(net); }
    // Changed since it was made, read or saved: closing asks first.
    bool changed() const { return netchanged_; }
    void set_changed(bool changed) { netchanged_ = changed; }

    // The dialogs' records, edited in place.
    ::netspec& netspec() { return netspec_; }
    ::trainparams& trainparams() { return trainparams_; }
    ::transferchoice& transferchoice() { return transferchoice_; }
    const ::trainparams& trainparams() const { return trainparams_; }
    // The learning rate and momentum of the parameters go into the network
    // here and nowhere else.
    void apply_parameters();
    // The transfer choice goes into the network's hidden and output layers
    // (every hidden layer of a deeper network).
    void applytransfer();
    // A transfer number per layer after the input, as the per-layer dialog
    // sets them; false when they do not fit the network. Numbers that the
    // transfer choice can show become its checks.
    bool set_layer_transfers(std::span<const std::uint8_t> transfers);

    // A network read from a file (Open, Undo): its sizes and its rate and
    // momentum become the dialogs' values, and the table's encoding the file
    // carries (or none) becomes the network's. None drops the network.
    void adopt_network(std::unique_ptr<feedforward> net,
                       std::optional<tableencoding> encoding = std::nullopt);
    // The encoding of the table the network was trained on: it travels with
    // the network (Save writes it, Open reads it, Undo keeps it) and lets
    // the network answer raw rows. None for a network of plain patterns.
    const std::optional<tableencoding>& encoding() const { return encoding_; }
    // Sets it when it gives the network's inputs and outputs (or is none);
    // false, and nothing changed, when it does not.
    bool set_encoding(std::optional<tableencoding> encoding);
    // The network's file names as Undo brings them back.
    void set_network_file(std::string filename, std::string openname)
    {
        netfilename_ = std::move(filename);
        netopenname_ = std::move(openname);
    }
    // New: forgets the network and its file, then builds one of the sizes in
    // netspec(), shaken a little. False when it could not be built (neterror
    // says why).
    void drop_network()
    {
        net_.reset();
        encoding_.reset();
    }
    void forget_network_file();
    bool make_network();
    // Open begins: the name asked for is the pattern "*.ann", which the file
    // dialog starts from.
    std::string begin_open();
    // Open: reads the network in path; the user was told of a failure.
    openoutcome open_network(const std::string& path);
    // Whether the network may be written to path: never over the data or the
    // log file in use (Train would read a network as patterns, and a log
    // replaced under its open handle is lost); a refusal is told.
    bool may_save_to(const std::string& path);
    // Whether path is one of the files the session uses (through links too):
    // "data file", "log file", "check file", "network file" (the network's
    // own, where Save writes), or empty. No command writes over them.
    std::string file_in_use(const std::string& path) const;
    // Save: writes the network to its file; false (told) when it could not.
    bool save_network();
    // Save As: the name the file dialog starts from (the network's file, or
    // the pattern "*.ann").
    std::string save_as_start();
    // Save As: writes the network (or, without one, a file of no network) to
    // path, which becomes the network's file; false (told) when it could not.
    bool save_to(const std::string& path);
    // Undo's steps: the network is kept before Reset, Shake, New and Open
    // change it. When it cannot be, the status says why.
    netundo& undo_steps() { return undo_; }
    void keep_for_undo()
    {
        if (!net_) return;
        if (const std::string why = undo_.keep(*this); !why.empty()) host_.showstatus(why);
    }
    // Reset and Shake; during a run the error curve marks the epoch.
    void resetweights();
    void shake();

    // The network's file: where Save writes, and the name Open last asked for.
    const std::string& netfilename() const { return netfilename_; }
    const std::string& netopenname() const { return netopenname_; }
    // The file the network is kept in; empty without a network or while the
    // name is still the dialog's pattern.
    std::string network_file() const;
    // The data and log files of Train and Run.
    runfiles& files() { return files_; }
    const runfiles& files() const { return files_; }

    // How the rows of the table last imported became the data file's
    // patterns: set when Import CSV makes its training file the data file,
    // none once the data file is changed or closed by other means. A network
    // trained on that data carries it, so that it answers raw rows.
    const std::optional<tableencoding>& import_encoding() const { return importencoding_; }
    void set_import_encoding(std::optional<tableencoding> encoding)
    {
        importencoding_ = std::move(encoding);
    }

    // The check file of Train, beside the data and log files.
    ::checkfile& checkfile() { return check_; }
    const ::checkfile& checkfile() const { return check_; }
    // Stopping at the best check network: with a check file, training ends
    // once the check error has not improved for `patience` epochs, and the
    // network of the epoch with the lowest check error is put back.
    struct bestoption {
        bool on = false;
        std::int32_t patience = 20;
    };
    bestoption& stop_at_best() { return stopatbest_; }
    const bestoption& stop_at_best() const { return stopatbest_; }

    // The Random box: each epoch presents the patterns in a fresh order.
    bool randomorder = false;

    // Train: opens the files, trains until the error is small enough, the
    // iteration limit passes, Stop or the check file ends it, and logs it
    // all. epochs 1 trains exactly one epoch (One Epoch); 0 sets no limit.
    void train(std::int32_t epochs = 0);
    // Why the last training run ended.
    const trainingend& training_end() const { return end_; }
    // Run: logs the network's answer to every pattern of the data file.
    void run();
    // After Train opened a data file whose line 2 carries a table's encoding,
    // or that Import CSV made (import_encoding): it becomes the network's
    // when the sizes match.
    void take_data_encoding();
    // Stop: the training run ends after the current epoch.
    void stop();
    runstate state() const { return state_; }
    bool idle() const { return state_ == runstate::idle; }
    // The training loop is going round (its progress is being shown).
    bool loop_running() const { return looprunning_; }
    std::int32_t epoch_shown() const { return epochshown_; }
    double error_shown() const { return errorshown_; }

    // The summed error of each epoch of the runs on this network, one after
    // the other, with where each Train began.
    errorcurve& curve() { return curve_; }
    const errorcurve& curve() const { return curve_; }

    // Lets the host handle what is waiting (commands between two patterns of
    // a training run) at most every few milliseconds. The training run calls
    // it on every few outputs only (trainingwatch::pump_stride): even the
    // slowest calls (one per pattern of a 999-999-1 net, a few ms apart) then
    // leave the window answering within a few dozen ms, and the calls
    // between two passes cost a clock read.
    void pumpmessage()
    {
        if (coarse_clock() >= nextpump_) pump_now();
    }

private:
    friend class traindriver;
    void set_state(runstate state);

    // Whether Train or Run (command) has a network, a data file and a log;
    // if not, it beeps, says "Setup not complete !" and tells the host what
    // is missing, proposing a log named for the command (logsuffix, such as
    // "-train.log") when the log alone is missing. True when the host then
    // completed it.
    bool setup_complete(std::string_view command, std::string_view logsuffix);
    // Opens the data file and checks its patterns before the log is touched:
    // some, none past the matrix's limit, and at least `needed` numbers a
    // line (a longer line is used in part only when the user agrees). On a
    // refusal the user was told and the status says "Error".
    // A data file that reads as a table (tables/tablepatterns.hpp) is Run's
    // alone, with a network that carries an encoding: its rows are read and
    // encoded here, every one before the log is touched, and kept for Run.
    bool open_patterns(int needed, std::int16_t& count);
    stepresult read_table(bool training, std::int16_t& count);
    // Asks the user whether pattern lines longer than the network takes may
    // be used in part.
    longerlines use_longer_lines();
    // Run's answers to every pattern, logged and shown.
    void run_patterns(dynamat& patterns, const std::optional<std::vector<std::vector<double>>>& desired);

    // A monotonic clock of a few milliseconds' resolution, in ns, read
    // without a system call: an event pass costs more than a small network's
    // whole epoch, so the calls between two passes must be nearly free.
    static std::int64_t coarse_clock()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
    }
    static constexpr std::int64_t pump_interval = 10'000'000; // ns between two passes
    void pump_now();

    sessionhost& host_;
    std::unique_ptr<feedforward> net_;
    std::optional<tableencoding> encoding_; // net_'s; none without net_
    bool netchanged_ = false;
    ::netspec netspec_;
    ::trainparams trainparams_;
    ::transferchoice transferchoice_ = initialtransferchoice;

    std::string netopenname_ = "*.ann"; // the name Open last asked for
    std::string netfilename_;           // where Save writes
    runfiles files_;
    ::checkfile check_;
    std::optional<tableencoding> importencoding_;
    std::optional<tablepatterns> tablerows_; // a table's rows, from open_patterns to Run
    bestoption stopatbest_;
    trainingend end_;

    runstate state_ = runstate::idle;
    bool looprunning_ = false;
    std::int32_t epochshown_ = 0; // progress kept for the next event pass
    double errorshown_ = 0.0;
    std::int64_t nextpump_ = 0; // coarse clock, ns: the next pass may run from here
    errorcurve curve_;
    netundo undo_;
};
