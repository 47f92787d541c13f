// The session's Train driver: the epochs until the rule, Stop, One Epoch's
// single epoch or the check file ends them, and the training log.

#include <cmath>
#include <new>
#include <optional>

#include "bestnetwork.hpp"
#include "checklog.hpp"
#include "epochorder.hpp"
#include "session.hpp"
#include "textfiles/logwrite.hpp"
#include "textfiles/patternintake.hpp"

namespace {

constexpr std::int32_t epochs_per_event = 5; // an "Event # " line every fifth epoch
constexpr double start_error = 9999.0;

} // namespace

void session::train(std::int32_t epochs)
{
    // A run that was stopped but has not yet returned still owns the
    // matrices and the files: a second one must wait for it.
    if (!files_.specified() || !net_ || !idle()) {
        host_.beep();
        host_.showstatus("Setup not complete !");
        return;
    }
    std::int16_t patterncount = 0;
    if (!open_patterns(net_->ninput + net_->noutput, patterncount)) return;
    if (!load_check()) return;
    if (!files_.report(files_.open_log())) {
        check_.drop_patterns();
        return;
    }
    epochlimit_ = epochs;
    set_state(runstate::training);
    host_.showstatus("Training");
    // A new network or file clears the curve; a new Train goes on from the
    // last, marked where it began unless it is One Epoch's single step.
    curve_.begin_run(epochs != 1);
    curve_.set_max_error(trainparams_.maxerror);
    const bool trained = trainnet(patterncount);
    if (files_.log_written()) {
        textfile& log = files_.log();
        writetitle(log, "Final Weights");
        writematrix(log, *net_->weights);
        writetitle(log, " ");
        log.flush();
        files_.log_written();
    }
    check_.drop_patterns();
    files_.rewind_data(); // a data file that cannot be reopened is opened afresh next time
    if (!trained || files_.log_failed()) host_.showstatus("Error");
    set_state(runstate::idle);
}

bool session::load_check()
{
    if (!check_.chosen()) return true;
    // Rewriting the log must never empty the check file either.
    if (files_.logspecified() && same_file(check_.name(), files_.logfilename())) {
        files_.give_up_data();
        files_.report(
            stepresult::failed("The log file cannot be the check file " + check_.name()));
        host_.showstatus("Error");
        return false;
    }
    bool declined = false;
    const stepresult r = check_.load(net_->ninput, net_->noutput, use_longer_lines(), declined);
    if (r.ok() && !declined) return true;
    files_.give_up_data();
    if (!declined) {
        files_.report(r);
        host_.showstatus("Error");
    }
    return false;
}

bool session::trainnet(std::int16_t patterncount)
{
    netchanged_ = true;
    std::unique_ptr<dynamat> iomatrix;
    std::unique_ptr<dynamat> desired;
    std::unique_ptr<dynavec> errors;
    try {
        const auto columns = static_cast<std::int16_t>(net_->ninput + net_->noutput);
        iomatrix = std::make_unique<dynamat>(patterncount, columns);
        desired = std::make_unique<dynamat>(patterncount, net_->noutput);
        errors = std::make_unique<dynavec>(net_->noutput);
    } catch (const std::bad_alloc&) {
        return files_.report(stepresult::failed("Insufficient memory"));
    }
    if (!files_.report(files_.read_patterns(*iomatrix, true))) return false;
    split_patterns(files_.log(), *iomatrix, *desired);
    if (check_.loaded()) write_check_head(files_.log(), check_.name(), check_.patterns());
    if (!files_.log_written()) return false;
    dynamat& inputs = *iomatrix; // the inputs alone from here on

    apply_parameters();
    host_.showparameters();
    if (!train_epochs(inputs, *desired, *errors)) return false;
    host_.showstatus(state_ == runstate::stopping ? "Unexpected stop" : "Trained !");
    log_response(inputs, *desired);
    host_.show_training_end(describe(end_));
    return true;
}

bool session::train_epochs(dynamat& inputs, const dynamat& desired, dynavec& errors)
{
    std::int32_t epochcount = 0;
    epochshown_ = epochcount;
    errorshown_ = start_error;
    looprunning_ = true;
    host_.show_progress(epochshown_, errorshown_); // the start values, before the first epoch
    epochorder order(inputs.nrows());
    std::optional<bestnetwork> best;
    if (stopatbest_.on && check_.loaded()) best.emplace(stopatbest_.patience);
    const double outputs = double(inputs.nrows()) * double(desired.ncols());
    end_ = trainingend{};
    end_.maxerror = trainparams_.maxerror;
    end_.maxiterations = trainparams_.maxiterations;
    std::optional<checkfigures> check;
    for (;;) {
        pumpmessage();
        ++epochcount;
        if (randomorder) order.shuffle();
        const epocherrors e = trainepoch(inputs, desired, errors, order);
        errorcurve::point figures{0, e.summed, e.squares / outputs};
        if (check_.loaded()) {
            check = check_.evaluate(*net_);
            figures.checkerror = check->summed;
            figures.checkmse = check->mse;
            figures.checkright = check->right.value_or(errorcurve::none);
            if (best) best->consider(epochcount, check->summed, *net_);
        }
        // Kept here and shown at the next event pass, the only moment the
        // screen could show it anyway.
        epochshown_ = epochcount;
        errorshown_ = e.summed;
        curve_.append(figures);
        end_.epoch = epochcount;
        end_.error = e.summed;
        end_.mse = figures.mse;
        if (epochcount % epochs_per_event == 0) {
            write_event_line(files_.log(), epochcount, e.summed);
            if (check) write_check_line(files_.log(), epochcount, *check);
            if (!files_.log_written()) break;
        }
        if (const auto cause = stop_cause(epochcount, e.summed, best)) {
            end_.cause = *cause;
            break;
        }
    }
    if (best && best->kept() && !files_.log_failed()) {
        best->restore(*net_);
        end_.bestepoch = best->epoch();
        end_.patience = stopatbest_.patience;
        check = check_.evaluate(*net_);
        write_best_check(files_.log(), best->epoch(), *check);
        files_.log_written();
    }
    end_.check = check;
    host_.show_progress(epochshown_, errorshown_);
    looprunning_ = false;
    return !files_.log_failed();
}

std::optional<stopcause> session::stop_cause(std::int32_t epoch, double error,
                                             const std::optional<bestnetwork>& best)
{
    if (state_ == runstate::stopping) {
        host_.showstatus("Stopped");
        writetitle(files_.log(), " ---- Unexpected Training stop ! -----");
        files_.log_written();
        return stopcause::stopped;
    }
    if (epochlimit_ > 0 && epoch >= epochlimit_) return stopcause::oneepoch;
    if (error < trainparams_.maxerror) return stopcause::maxerror;
    if (epoch > trainparams_.maxiterations) return stopcause::iterations;
    if (best && best->patience_spent(epoch)) return stopcause::bestcheck;
    return std::nullopt;
}

session::epocherrors session::trainepoch(dynamat& inputs, const dynamat& desired, dynavec& errors,
                                         const epochorder& order)
{
    // Commands handled inside pumpmessage may change the network's weights
    // and parameters, never the network itself or the matrices (New, Open
    // and closing wait for the run): they are held in locals, which keeps
    // the loop as lean as the toolkit's own.
    backpropnet& network = *net_;
    const neuronfield& outputs = *network.outfield;
    const std::int16_t patterncount = inputs.nrows();
    const auto noutput = static_cast<std::int16_t>(outputs.count());
    epocherrors sums;
    if (patterncount < 1) return sums;
    dynavec* input = nullptr;
    inputs.getrow(order.at(1), input);
    network.run(*input);
    for (std::int16_t i = 1; i <= patterncount; ++i) {
        const std::int16_t row = order.at(i);
        for (std::int16_t j = 1; j <= noutput; ++j) {
            pumpmessage();
            const double e = desired.get(row, j) - outputs.at(j - 1)->output;
            sums.summed += std::fabs(e);
            sums.squares += e * e;
            errors.put(j, e);
        }
        // Each pattern's learning step and the next one's run in one pass.
        if (i < patterncount) {
            inputs.getrow(order.at(static_cast<std::int16_t>(i + 1)), input);
            network.learn_then_run(errors, *input);
        } else {
            network.learn(errors);
        }
    }
    return sums;
}
