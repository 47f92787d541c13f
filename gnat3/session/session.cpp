// The session: the network and file work of New, Open, Save, Reset and
// Shake; the data and log files; the Run driver and the answers' logs. The
// Train driver is in traindriver.cpp.

#include "session/session.hpp"

#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/neterror.hpp"
#include "networkfiles/networkfile.hpp"
#include "session/layertransfers.hpp"
#include "session/logproposal.hpp"
#include "stream/replacefile.hpp"
#include "tables/importfiles.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/numformat.hpp"
#include "textfiles/patternintake.hpp"
#include "training/newnetwork.hpp"
#include "training/patternlines.hpp"
#include "training/responselog.hpp"
#include "training/runlog.hpp"
#include "training/resultstable.hpp"
#include "training/runerrors.hpp"

namespace {

constexpr const char* net_pattern = "*.ann";
constexpr double shake_amplitude = 1.5;

// A name that still holds a wildcard is a dialog pattern, not a file the user
// named: saving must not create a file called "*.ann".
bool is_wildcard_name(const std::string& name)
{
    return name.empty() || name.find_first_of("*?") != std::string::npos;
}

// A file written while no network exists: the one int16 0 of "no object".
replace_result write_no_network(const std::string& path)
{
    return replace_file(path, [](filestream& s) { s.put_i16(0); });
}

} // namespace

session::session(sessionhost& host) : host_(host), files_(host) { record_run_errors(); }

session::~session() = default;

void session::apply_parameters()
{
    if (!net_) return;
    net_->learnrate = trainparams_.learnrate;
    net_->momentum = trainparams_.momentum;
}

void session::applytransfer()
{
    if (!net_) return;
    const auto [hidden, output] = transfer_numbers(transferchoice_);
    if (backpropnet* three = three_layer()) {
        three->setfieldsignal(three->hiddenfield, hidden);
        three->setfieldsignal(three->outfield, output);
        return;
    }
    std::vector<std::uint8_t> transfers(static_cast<std::size_t>(net_->layer_count() - 1), hidden);
    transfers.back() = output;
    set_network_transfers(net_, transfers);
}

bool session::set_layer_transfers(std::span<const std::uint8_t> transfers)
{
    if (!set_network_transfers(net_, transfers)) return false;
    const auto shown = [](std::uint8_t n) {
        return n == tanh_signal || n == sigmoid_signal || n == linear_signal;
    };
    bool fits = shown(transfers.back());
    for (std::uint8_t n : transfers.first(transfers.size() - 1))
        fits = fits && shown(n) && n == transfers.front();
    if (fits) transferchoice_ = transfer_choice(transfers.front(), transfers.back());
    return true;
}

void session::forget_network_file()
{
    netfilename_.clear();
    netopenname_.clear();
}

bool session::make_network()
{
    // neterror keeps old codes forever; this construction is judged by its
    // own, and an earlier one comes back when it succeeds.
    const std::int16_t earlier = neterror;
    neterror = 0;
    // A new network answers in no table's terms until Train gives it a table.
    encoding_.reset();
    // Every hidden layer takes the transfer choice's hidden function: one
    // hidden layer then makes the three-layer network of old.
    const std::vector<std::int16_t> sizes = layer_sizes(netspec_);
    const auto [hidden, output] = transfer_numbers(transferchoice_);
    std::vector<std::uint8_t> transfers(sizes.size() - 1, hidden);
    transfers.back() = output;
    net_ = make_new_network(sizes, transfers);
    if (!net_) return false;
    neterror = earlier;
    return true;
}

std::string session::begin_open()
{
    netopenname_ = net_pattern;
    return netopenname_;
}

openoutcome session::open_network(const std::string& path)
{
    netopenname_ = path;
    netfilename_ = path;
    if (::access(path.c_str(), R_OK) != 0) {
        files_.report(stepresult::failed("Could not open file ! "));
        return openoutcome::unreadable;
    }
    networkfile_read read = read_network_file(path, network_kinds::with_layered);
    std::unique_ptr<feedforward> net = read.take();
    if (!net) {
        files_.report(stepresult::failed("No network present !"));
        host_.showstatus("Error");
        netopenname_ = net_pattern;
        netfilename_.clear();
        return openoutcome::nonetwork;
    }
    adopt_network(std::move(net), std::move(read.encoding));
    return openoutcome::opened;
}

void session::adopt_network(std::unique_ptr<feedforward> net, std::optional<tableencoding> encoding)
{
    net_ = std::move(net);
    encoding_ = net_ ? std::move(encoding) : std::nullopt;
    if (!net_) return;
    const std::vector<std::int16_t> sizes = network_sizes(*net_);
    netspec_.incount = sizes.front();
    netspec_.outcount = sizes.back();
    set_hidden_sizes(netspec_, std::span(sizes).subspan(1, sizes.size() - 2));
    trainparams_.learnrate = net_->learnrate;
    trainparams_.momentum = net_->momentum;
}

bool session::set_encoding(std::optional<tableencoding> encoding)
{
    if (encoding && (!net_ || encoding->inputs() != net_->input_count() ||
                     encoding->outputs() != net_->output_count()))
        return false;
    encoding_ = std::move(encoding);
    return true;
}

void session::take_data_encoding()
{
    // The file's line 2 says it; a file imported without it (or one whose
    // line 2 cannot be read) still has the import's while it is the data file.
    std::optional<tableencoding> given = read_file_encoding(files_.datafilename());
    if (!given) given = importencoding_;
    // A network of other sizes keeps what it has: the file is not its table.
    if (given && *given != encoding_ && set_encoding(std::move(given))) netchanged_ = true;
}

std::string session::network_file() const
{
    return net_ && !is_wildcard_name(netfilename_) ? netfilename_ : std::string();
}

std::string session::file_in_use(const std::string& path) const
{
    std::string use = files_.in_use(path);
    if (use.empty() && check_.chosen() && names_same_file(path, check_.name())) use = "check file";
    const std::string own = network_file();
    if (use.empty() && !own.empty() && names_same_file(path, own)) use = "network file";
    return use;
}

bool session::may_save_to(const std::string& path)
{
    std::string use = file_in_use(path);
    // The network may replace its own file.
    if (use.empty() || use == "network file") return true;
    return files_.report(
        stepresult::failed("The network was not saved: " + path + " is the " + use + " in use."));
}

bool session::save_network()
{
    if (!may_save_to(netfilename_)) return false;
    const bool saved =
        !is_wildcard_name(netfilename_) &&
        write_network_file(netfilename_, *net_, encoding_ ? &*encoding_ : nullptr).ok;
    if (!saved) {
        files_.report(stepresult::failed("Could not open file ! "));
        host_.showstatus("Error during stream access");
        return false;
    }
    netchanged_ = false;
    host_.showstatus("Net written");
    return true;
}

std::string session::save_as_start()
{
    netfilename_ = netfilename_.empty() ? std::string(net_pattern) : netopenname_;
    // The dialog offers the pattern when there is no name to start from.
    return is_wildcard_name(netfilename_) ? std::string(net_pattern) : netfilename_;
}

bool session::save_to(const std::string& path)
{
    netfilename_ = path;
    const replace_result saved =
        net_ ? write_network_file(path, *net_, encoding_ ? &*encoding_ : nullptr)
             : write_no_network(path);
    // A save that failed has not kept the changes: they stay marked.
    if (!saved.ok) return files_.report(stepresult::failed("Could not create file ! "));
    netchanged_ = false;
    host_.showstatus("Net saved");
    return true;
}

void session::resetweights()
{
    if (!net_) return;
    keep_for_undo();
    net_->resetweights();
    if (looprunning_) curve_.mark();
    host_.showstatus("Weights Reset to near zero");
    if (files_.logopen()) {
        writetitle(files_.log(), "----- Reset ------");
        files_.log_written();
    }
}

void session::shake()
{
    if (!net_) return;
    keep_for_undo();
    net_->shake(shake_amplitude);
    if (looprunning_) curve_.mark();
}

void session::set_state(runstate state)
{
    state_ = state;
    host_.run_state_changed();
}

void session::pump_now()
{
    host_.event_pass();
    nextpump_ = coarse_clock() + pump_interval;
}

void session::run()
{
    // Running the net between the run and the learning step of an epoch
    // would write into the middle of the training log.
    if (!idle()) return;
    if (!setup_complete("Run", "-run.log")) return;
    std::int16_t patterncount = 0;
    if (!open_patterns(net_->input_count(), patterncount)) return;
    const std::optional<tablepatterns> table = std::exchange(tablerows_, std::nullopt);
    if (!files_.report(files_.open_log())) return;
    std::unique_ptr<dynamat> filematrix;
    if (!table) {
        try {
            filematrix = std::make_unique<dynamat>(patterncount, net_->input_count());
        } catch (const std::bad_alloc&) {
            files_.report(stepresult::failed("Insufficient memory"));
            host_.showstatus("Error");
            return;
        }
    }
    dynamat& runmatrix = table ? *table->inputs : *filematrix;
    textfile& log = files_.log();
    write_run_start(log);
    // Short rows are filled as the reader does.
    if (!table && !read_run_patterns(files_.datafile(), runmatrix)) {
        files_.report(stepresult::failed("Error reading datafile !"));
        host_.showstatus("Error");
        return;
    }
    write_run_patterns(log, runmatrix);
    if (!files_.log_written()) return;
    // The desired outputs, where the rows have them, for the results only.
    if (table)
        run_patterns(runmatrix, table->desired);
    else
        run_patterns(runmatrix, read_desired_outputs(files_.datafilename(), net_->input_count(),
                                                     net_->output_count(), patterncount));
}

void session::run_patterns(dynamat& patterns,
                           const std::optional<std::vector<std::vector<double>>>& desired)
{
    textfile& log = files_.log();
    const std::int16_t patterncount = patterns.nrows();
    resultstable results;
    for (std::int16_t i = 1; i <= patterncount; ++i) {
        results.add(run_pattern(*net_, patterns, i,
                                desired ? (*desired)[static_cast<std::size_t>(i - 1)]
                                        : std::vector<double>{},
                                &log));
        host_.show_pattern(i);
        if (!files_.log_written()) return;
    }
    host_.show_results("Run on " + files_.datafilename(), results);
    host_.show_run_error(results.has_desired() ? std::optional<double>(results.summed_error())
                                               : std::nullopt);
    log.flush();
    if (!files_.log_written()) return;
    files_.rewind_data();
    host_.showstatus("Run Complete");
    // Written out with the rest, so that the editor shows the whole run.
    write_run_end(log);
    files_.log_written();
}

bool session::setup_complete(std::string_view command, std::string_view logsuffix)
{
    if (net_ && files_.specified()) return true;
    host_.beep();
    host_.showstatus("Setup not complete !");
    missingsetup missing{command, !net_, !files_.dataspecified(), !files_.logspecified(), {}};
    if (missing.logfile && !missing.network && !missing.datafile)
        missing.proposal = propose_log(
            files_.datafilename(), logsuffix,
            [this](const std::string& path) { return file_in_use(path); });
    return host_.setup_missing(missing) && net_ && files_.specified();
}

bool session::open_patterns(int needed, std::int16_t& count)
{
    tablerows_.reset();
    if (!files_.report(files_.open_data())) return false;
    const bool training = needed == net_->input_count() + net_->output_count();
    // Only Run reads a .txt file as a table: Train keeps .txt pattern files.
    const bool table = reads_as_table(files_.datafilename(), !training && encoding_.has_value());
    stepresult r = table ? read_table(training, count) : files_.rewind_data();
    if (r.ok() && !table) r = files_.count_patterns(count);
    bool declined = false;
    if (r.ok() && !table) {
        const patterncheck looked = check_pattern_shape(files_.datafilename(), count, net_->input_count(),
                                                        net_->output_count(), training, use_longer_lines());
        declined = looked.result() == patterncheck::outcome::declined;
        if (!looked.ok() && !declined)
            r = pattern_file_refused("Error reading datafile !", looked.why());
    }
    if (declined) {
        files_.give_up_data();
        return false;
    }
    if (!r.ok()) {
        files_.report(r);
        files_.give_up_data();
        host_.showstatus("Error");
        return false;
    }
    return true;
}

stepresult session::read_table(bool training, std::int16_t& count)
{
    const std::string& name = files_.datafilename();
    if (training)
        return stepresult::failed(name + " is a table: Data, Import CSV... makes pattern files of it.");
    if (!encoding_)
        return stepresult::failed(name + " is a table, but the network carries no table encoding to "
                                         "read its rows with: Data, Import CSV... makes pattern "
                                         "files of it.");
    tablepatternsread read = read_table_patterns(name, *encoding_, net_->input_count(), net_->output_count());
    if (!read.patterns) return stepresult::failed(read.error);
    count = read.patterns->inputs->nrows();
    tablerows_ = std::move(read.patterns);
    return stepresult::done();
}

longerlines session::use_longer_lines()
{
    return [this](const std::string& question) {
        return host_.confirm("More numbers than the network takes", question);
    };
}

void session::stop()
{
    if (state_ == runstate::training) state_ = runstate::stopping;
}
