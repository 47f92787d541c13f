// The session's Train driver: the epochs until the rule, Stop, One Epoch's
// single epoch or the check file ends them, and the training log.

#include "session/traindriver.hpp"

#include "session/session.hpp"
#include "training/responselog.hpp"
#include "training/trainingrun.hpp"

void session::train(std::int32_t epochs) { traindriver(*this).train(epochs); }

void traindriver::train(std::int32_t epochs)
{
    session& s = work_;
    // A run that was stopped but has not yet returned still owns the
    // matrices and the files: a second one must wait for it.
    if (!s.idle()) {
        s.host_.beep();
        s.host_.showstatus("Setup not complete !");
        return;
    }
    if (!s.setup_complete("Train", "-train.log")) return;
    std::int16_t patterncount = 0;
    if (!s.open_patterns(s.net_->input_count() + s.net_->output_count(), patterncount)) return;
    if (!load_check()) return;
    s.take_data_encoding();
    if (!s.files_.report(s.files_.open_log())) {
        s.check_.drop_patterns();
        return;
    }
    s.set_state(runstate::training);
    s.host_.showstatus("Training");
    // A new network or file clears the curve; a new Train goes on from the
    // last, marked where it began unless it is One Epoch's single step.
    s.curve_.begin_run(epochs != 1);
    s.curve_.set_max_error(s.trainparams_.maxerror);
    const bool trained = trainnet(patterncount, epochs);
    if (s.files_.log_written()) {
        write_final_weights(s.files_.log(), *s.net_);
        s.files_.log_written();
    }
    s.check_.drop_patterns();
    s.files_.rewind_data(); // a data file that cannot be reopened is opened afresh next time
    if (!trained || s.files_.log_failed()) s.host_.showstatus("Error");
    s.set_state(runstate::idle);
}

bool traindriver::load_check()
{
    session& s = work_;
    if (!s.check_.chosen()) return true;
    // Rewriting the log must never empty the check file either.
    if (s.files_.logspecified() && names_same_file(s.check_.name(), s.files_.logfilename())) {
        s.files_.give_up_data();
        s.files_.report(
            stepresult::failed("The log file cannot be the check file " + s.check_.name()));
        s.host_.showstatus("Error");
        return false;
    }
    const checkfile::loadresult r =
        s.check_.load(s.net_->input_count(), s.net_->output_count(), s.use_longer_lines());
    if (r.step.ok() && !r.declined) return true;
    s.files_.give_up_data();
    if (!r.declined) {
        s.files_.report(r.step);
        s.host_.showstatus("Error");
    }
    return false;
}

bool traindriver::trainnet(std::int16_t patterncount, std::int32_t epochs)
{
    session& s = work_;
    s.netchanged_ = true;
    trainingsettings settings;
    settings.maxerror = s.trainparams_.maxerror;
    settings.maxiterations = s.trainparams_.maxiterations;
    settings.epochlimit = epochs;
    settings.randomorder = s.randomorder;
    if (s.stopatbest_.on) settings.bestpatience = s.stopatbest_.patience;
    const checksource check{s.check_.set(), s.check_.name()};
    s.end_ = trainingend{};
    const trainoutcome outcome = train_and_log(*s.net_, s.files_.datafile(), patterncount, check,
                                               settings, s.files_.log(), *this, s.end_);
    s.looprunning_ = false;
    switch (outcome) {
    case trainoutcome::trained: break;
    case trainoutcome::nomemory: return s.files_.report(stepresult::failed("Insufficient memory"));
    case trainoutcome::unreadable:
        return s.files_.report(stepresult::failed("Error reading datafile !"));
    case trainoutcome::logfailed: return false;
    }
    s.host_.show_training_end(describe(s.end_));
    return true;
}

void traindriver::pump() { work_.pumpmessage(); }

void traindriver::starting(feedforward& /*net*/)
{
    work_.apply_parameters();
    work_.host_.showparameters();
    work_.looprunning_ = true;
}

void traindriver::progress(std::int32_t epoch, double error)
{
    work_.epochshown_ = epoch;
    work_.errorshown_ = error;
    work_.host_.show_progress(epoch, error);
}

bool traindriver::epoch_done(const epochfigures& figures)
{
    session& s = work_;
    errorcurve::point point{0, figures.summed, figures.mse};
    if (figures.check) {
        point.checkerror = figures.check->summed;
        point.checkmse = figures.check->mse;
        point.checkright = figures.check->right.value_or(errorcurve::none);
    }
    // Kept here and shown at the next event pass, the only moment the
    // screen could show it anyway.
    s.epochshown_ = figures.epoch;
    s.errorshown_ = figures.summed;
    s.curve_.append(point);
    // A Save between two epochs wrote the network of then: it has learnt since.
    s.netchanged_ = true;
    return s.state_ != runstate::stopping;
}

void traindriver::stopping() { work_.host_.showstatus("Stopped"); }

bool traindriver::log_written() { return work_.files_.log_written(); }

void traindriver::trained(const trainingend& end)
{
    work_.host_.showstatus(end.cause == stopcause::stopped ? "Unexpected stop" : "Trained !");
}

void traindriver::answered(const resultstable& results)
{
    work_.host_.show_results("Train on " + work_.files_.datafilename(), results);
}
