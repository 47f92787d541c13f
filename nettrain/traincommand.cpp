#include "traincommand.hpp"

#include <cstdio>
#include <memory>

#include "backprop/feedforward.hpp"
#include "core/neterror.hpp"
#include "core/random.hpp"
#include "filechecks.hpp"
#include "interrupt.hpp"
#include "networkfiles/networkfile.hpp"
#include "patternfile.hpp"
#include "runwatch.hpp"
#include "stream/replacefile.hpp"
#include "summary.hpp"
#include "tables/importfiles.hpp"
#include "textfiles/ioresult.hpp"
#include "textfiles/textopen.hpp"
#include "training/checkload.hpp"
#include "training/curveexport.hpp"
#include "training/responselog.hpp"
#include "training/trainingrun.hpp"

namespace {

// Without --log the run is logged to nowhere: the very steps of a logged run.
constexpr const char* no_log = "/dev/null";

// The network to train: built as gnat3's New builds it (sizes, then the
// transfer functions; a three-layer network where one can be), or read from
// its file, of either kind, with the table's encoding it may carry.
std::unique_ptr<feedforward> make_network(const trainrequest& r, refused& why,
                                          std::optional<tableencoding>& encoding)
{
    if (!r.shape) {
        networkfile_read read = read_network_file(r.network, network_kinds::with_layered);
        std::unique_ptr<feedforward> net = read.take();
        if (!net) why = refusal{r.network, read.reason};
        encoding = std::move(read.encoding);
        return net;
    }
    neterror = 0;
    std::unique_ptr<feedforward> net = make_new_network(r.shape->sizes, r.transfers);
    if (!net) why = refusal{r.network, "the network could not be built: not enough memory"};
    return net;
}

// The check file's patterns, read as the data file's are.
refused load_check(const std::string& path, const feedforward& net, std::unique_ptr<checkset>& set)
{
    if (auto r = check_readable(path)) return r;
    textfile file;
    if (openread(file, path) != 0) {
        ioresult();
        return refusal{path, "cannot be opened"};
    }
    checkload loaded = load_checkset(file, path, net.input_count(), net.output_count(),
                                       refuse_longer_lines);
    file.close();
    ioresult(); // a file read from has nothing to lose on closing
    if (loaded.nomemory) return refusal{path, "not enough memory for its patterns"};
    if (!loaded.look.ok()) return pattern_refusal(path, loaded.look);
    set = std::move(loaded.set);
    return std::nullopt;
}

// Writes text to path through the safe replace.
refused write_text(const std::string& path, const std::string& text)
{
    const replace_result written =
        replace_file(path, [&text](filestream& s) { s.write(text.data(), text.size()); });
    if (written.ok) return std::nullopt;
    return refusal{path, "cannot be written: " + written.reason};
}

// Why training stopped, then the answers.
bool print_summary(const trainingend& end, const resultstable& results)
{
    const std::string text = describe(end) + "\n" + answers_summary(results);
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
}

// How a run's end failed, said for its file.
refusal failed_run(trainoutcome outcome, const trainrequest& r, const std::string& logname)
{
    switch (outcome) {
    case trainoutcome::nomemory: return refusal{r.data, "not enough memory for its patterns"};
    case trainoutcome::unreadable: return refusal{r.data, "cannot be read"};
    case trainoutcome::trained:
    case trainoutcome::logfailed: break;
    }
    return refusal{logname, "cannot be written"};
}

// The encoding the saved network carries: the one the data file's line 2
// gives (the network was just trained on that table), when it fits the
// network's sizes; else the one the network came with.
std::optional<tableencoding> saved_encoding(const std::string& data, const feedforward& net,
                                            std::optional<tableencoding> own)
{
    std::optional<tableencoding> given = read_file_encoding(data);
    if (given && given->inputs() == net.input_count() && given->outputs() == net.output_count()) return given;
    return own;
}

} // namespace

int train_command(const trainrequest& r)
{
    // The same seed gives the same network as gnat3's New after `gnat3 --seed`.
    if (r.seed) seed_random(*r.seed);
    refused why;
    std::optional<tableencoding> encoding;
    const std::unique_ptr<feedforward> net = make_network(r, why, encoding);
    if (!net) {
        tell(*why);
        return exit_refused;
    }
    const std::vector<commandfile> files = {
        {filerole::data, r.data},
        {filerole::check, r.check},
        {filerole::network, r.shape ? "" : r.network},
        {filerole::log, r.log},
        {filerole::saved, r.save},
        {filerole::curve, r.curve},
    };
    if (auto w = check_written(files)) {
        tell(*w);
        return exit_refused;
    }

    textfile data;
    std::int16_t patterncount = 0;
    if (auto d = open_patterns(data, r.data, net->input_count(), net->output_count(), true,
                               patterncount)) {
        tell(*d);
        return exit_refused;
    }
    std::unique_ptr<checkset> check;
    if (!r.check.empty())
        if (auto c = load_check(r.check, *net, check)) {
            tell(*c);
            return exit_refused;
        }
    const std::string logname = r.log.empty() ? no_log : r.log;
    textfile log;
    if (openrewrite(log, logname) != 0) {
        ioresult();
        tell(refusal{logname, "cannot be opened for writing"});
        return exit_refused;
    }

    // A network read from a file brings its own rate and momentum, as
    // gnat3's Open makes them the parameters.
    const double rate = r.rate.value_or(r.shape ? default_learnrate : net->learnrate);
    const double momentum = r.momentum.value_or(r.shape ? default_momentum : net->momentum);
    runwatch watch(rate, momentum, r.settings.maxerror);
    trainingend end;
    catch_interrupts();
    const trainoutcome outcome = train_and_log(*net, data, patterncount, {check.get(), r.check},
                                               r.settings, log, watch, end);
    // The final weights end every log that can still be written, as gnat3's do.
    if (!watch.log_failed()) {
        write_final_weights(log, *net);
        watch.log_written();
    }
    defer_interrupts();
    log.close();
    const bool logclosed = ioresult() == 0;
    watch.end_progress();
    if (outcome != trainoutcome::trained || watch.log_failed() || !logclosed) {
        tell(failed_run(outcome, r, logname));
        return ended_by_interrupt() ? exit_interrupted : exit_refused;
    }

    int code = exit_done;
    if (!print_summary(end, *watch.results())) {
        tell(refusal{"", "standard output cannot be written"});
        code = exit_refused;
    }
    if (!r.save.empty()) {
        const std::optional<tableencoding> carried =
            saved_encoding(r.data, *net, std::move(encoding));
        const networkfile_result saved =
            write_network_file(r.save, *net, carried ? &*carried : nullptr);
        if (!saved.ok) {
            tell(refusal{r.save, "cannot be written: " + saved.reason});
            code = exit_refused;
        }
    }
    if (!r.curve.empty())
        if (auto c = write_text(r.curve, curve_csv(watch.curve()))) {
            tell(*c);
            code = exit_refused;
        }
    return ended_by_interrupt() ? exit_interrupted : code;
}
