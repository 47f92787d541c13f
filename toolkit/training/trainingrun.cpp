#include "training/trainingrun.hpp"

#include <cmath>
#include <new>
#include <optional>
#include <type_traits>
#include <typeinfo>

#include "backprop/backpropnet.hpp"
#include "backprop/layerednet.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/patternintake.hpp"
#include "training/bestnetwork.hpp"
#include "training/checklog.hpp"
#include "training/responselog.hpp"

namespace {

constexpr std::int32_t epochs_per_event = 5; // an "Event # " line every fifth epoch
constexpr double start_error = 9999.0;       // shown before the first epoch

// Calls the watch's pump on every pump_stride-th output only: a counter
// costs nothing beside an output's error, a call would.
class pumpgate {
public:
    explicit pumpgate(trainingwatch& watch) : watch_(watch) {}
    void pass()
    {
        if (--skip_ > 0) return;
        skip_ = trainingwatch::pump_stride;
        watch_.pump();
    }

private:
    trainingwatch& watch_;
    int skip_ = trainingwatch::pump_stride;
};

// The epoch for a network that does not fit the patterns (a network of
// another shape read in the middle of a run): every step checked, so that a
// missing input, desired output or error element counts as 0 and records
// its error code, as the vectors' own access does.
epocherrors train_unfit_epoch(feedforward& net, dynamat& inputs, const dynamat& desired,
                              dynavec& errors, const epochorder& order, trainingwatch& watch)
{
    epocherrors sums;
    pumpgate gate(watch);
    for (std::int16_t i = 1; i <= inputs.nrows(); ++i) {
        const std::int16_t row = order.at(i);
        net.run(inputs.row(row));
        for (std::int16_t j = 1; j <= net.output_count(); ++j) {
            gate.pass();
            const double d = desired.row(row).get(j) - net.output_value(j - 1);
            sums.summed += std::fabs(d);
            sums.squares += d * d;
            errors.put(j, d);
        }
        net.learn(errors);
    }
    return sums;
}

// The outputs of the last run, 0-based: read straight from the three-layer
// network's neurons and the layered network's layer, which the epoch loop
// reads once per output.
struct backpropoutputs {
    const neuronfield& field;
    explicit backpropoutputs(const backpropnet& net) : field(*net.outfield) {}
    double operator[](std::int16_t j) const { return field.at(j)->output; }
};
struct layeredoutputs {
    const layerednet& net;
    double operator[](std::int16_t j) const
    {
        return net.outputs(net.layers() - 1)[static_cast<std::size_t>(j)];
    }
};

struct anyoutputs {
    const feedforward& net;
    double operator[](std::int16_t j) const { return net.output_value(j); }
};

// The fused step of a network whose kind is known is called directly: a
// small network's step is short enough for a virtual call to be seen. (Each
// kind's own learn_then_run still hands a class with a run of its own the
// two calls.)
template <class Net>
void step_then_run(Net& net, const dynavec& errors, const dynavec& nextinput)
{
    if constexpr (std::is_same_v<Net, feedforward>)
        net.learn_then_run(errors, nextinput);
    else
        net.Net::learn_then_run(errors, nextinput);
}

template <class Net, class Outputs>
epocherrors fitting_epoch(Net& net, const Outputs& outputs, dynamat& inputs,
                          const dynamat& desired, dynavec& errors, const epochorder& order,
                          trainingwatch& watch)
{
    const std::int16_t patterncount = inputs.nrows();
    const std::int16_t noutput = desired.ncols(); // the network's, as train_epoch checked
    double* e = errors.data();
    epocherrors sums;
    if (patterncount < 1) return sums;
    pumpgate gate(watch);
    net.run(inputs.row(order.at(1)));
    for (std::int16_t i = 1; i <= patterncount; ++i) {
        const double* wanted = desired.row(order.at(i)).data();
        for (std::int16_t j = 0; j < noutput; ++j) {
            gate.pass();
            const double d = wanted[j] - outputs[j];
            sums.summed += std::fabs(d);
            sums.squares += d * d;
            e[j] = d;
        }
        // Each pattern's learning step and the next one's run in one pass.
        if (i < patterncount)
            step_then_run(net, errors, inputs.row(order.at(static_cast<std::int16_t>(i + 1))));
        else
            net.learn(errors);
    }
    return sums;
}

} // namespace

epocherrors train_epoch(feedforward& net, dynamat& inputs, const dynamat& desired,
                        dynavec& errors, const epochorder& order, trainingwatch& watch)
{
    const std::int16_t noutput = net.output_count();
    if (inputs.ncols() != net.input_count() || desired.ncols() != noutput ||
        errors.count() != noutput)
        return train_unfit_epoch(net, inputs, desired, errors, order, watch);
    // Checked by type, not by dynamic_cast: an epoch of XOR is four patterns,
    // where a cast's cost shows. A class derived from either takes the
    // general path.
    if (typeid(net) == typeid(backpropnet)) {
        auto& three = static_cast<backpropnet&>(net);
        return fitting_epoch(three, backpropoutputs(three), inputs, desired, errors, order, watch);
    }
    if (typeid(net) == typeid(layerednet)) {
        auto& layered = static_cast<layerednet&>(net);
        return fitting_epoch(layered, layeredoutputs{layered}, inputs, desired, errors, order,
                             watch);
    }
    return fitting_epoch(net, anyoutputs{net}, inputs, desired, errors, order, watch);
}

namespace {

// Why training ends after this epoch, if it does; a stop request is logged.
std::optional<stopcause> stop_cause(bool stoprequest, std::int32_t epoch, double error,
                                    const trainingsettings& settings,
                                    const std::optional<bestnetwork>& best, textfile* log,
                                    trainingwatch& watch)
{
    if (stoprequest) {
        watch.stopping();
        if (log) {
            writetitle(*log, " ---- Unexpected Training stop ! -----");
            watch.log_written();
        }
        return stopcause::stopped;
    }
    if (settings.epochlimit > 0 && epoch >= settings.epochlimit) return stopcause::oneepoch;
    if (error < settings.maxerror) return stopcause::maxerror;
    if (epoch > settings.maxiterations) return stopcause::iterations;
    if (best && best->patience_spent(epoch)) return stopcause::bestcheck;
    return std::nullopt;
}

} // namespace

trainingend train_epochs(feedforward& net, patternset& patterns, const checkset* check,
                         const trainingsettings& settings, textfile* log, trainingwatch& watch)
{
    dynamat& inputs = *patterns.inputs;
    const dynamat& desired = *patterns.desired;
    dynavec errors(desired.ncols());
    trainingend end;
    end.maxerror = settings.maxerror;
    end.maxiterations = settings.maxiterations;
    std::int32_t epochcount = 0;
    watch.progress(epochcount, start_error);
    epochorder order(inputs.nrows());
    std::optional<bestnetwork> best;
    if (settings.bestpatience > 0 && check) best.emplace(settings.bestpatience);
    const double outputs = double(inputs.nrows()) * double(desired.ncols());
    bool logfailed = false;
    std::optional<checkfigures> checked;
    epochfigures bestfigures; // of the epoch whose network best keeps
    for (;;) {
        watch.pump();
        ++epochcount;
        if (settings.randomorder) order.shuffle();
        const epocherrors e = train_epoch(net, inputs, desired, errors, order, watch);
        epochfigures figures{epochcount, e.summed, e.squares / outputs, std::nullopt};
        if (check) {
            checked = check->evaluate(net);
            figures.check = checked;
            if (best && best->consider(epochcount, checked->summed, net)) bestfigures = figures;
        }
        const bool goon = watch.epoch_done(figures);
        end.epoch = epochcount;
        end.error = e.summed;
        end.mse = figures.mse;
        if (log && epochcount % epochs_per_event == 0) {
            write_event_line(*log, epochcount, e.summed);
            if (checked) write_check_line(*log, epochcount, *checked);
            if (!watch.log_written()) {
                logfailed = true;
                break;
            }
        }
        if (const auto cause =
                stop_cause(!goon, epochcount, e.summed, settings, best, log, watch)) {
            end.cause = *cause;
            break;
        }
    }
    // A log that failed on the stop title ends the run as it stands.
    if (best && best->kept() && !logfailed && (!log || watch.log_written())) {
        best->restore(net);
        end.bestepoch = best->epoch();
        end.patience = settings.bestpatience;
        end.besterror = bestfigures.summed;
        end.bestmse = bestfigures.mse;
        checked = check->evaluate(net);
        if (log) {
            write_best_check(*log, best->epoch(), *checked);
            watch.log_written();
        }
    }
    end.check = checked;
    watch.progress(end.epoch, end.error);
    return end;
}

trainoutcome train_and_log(feedforward& net, textfile& data, std::int16_t count,
                           const checksource& check, const trainingsettings& settings,
                           textfile& log, trainingwatch& watch, trainingend& end)
{
    patternset patterns;
    switch (read_patternset(data, count, net.input_count(), net.output_count(), &log, patterns)) {
    case readoutcome::read: break;
    case readoutcome::nomemory: return trainoutcome::nomemory;
    case readoutcome::unreadable: return trainoutcome::unreadable;
    }
    if (check.set) write_check_head(log, check.name, check.set->count());
    if (!watch.log_written()) return trainoutcome::logfailed;
    watch.starting(net);
    end = train_epochs(net, patterns, check.set, settings, &log, watch);
    if (!watch.log_written()) return trainoutcome::logfailed;
    watch.trained(end);
    resultstable results;
    if (!write_training_response(log, net, *patterns.inputs, *patterns.desired, watch, results))
        return trainoutcome::logfailed;
    watch.answered(results);
    log.flush();
    return watch.log_written() ? trainoutcome::trained : trainoutcome::logfailed;
}
