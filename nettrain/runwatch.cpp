/*
 * Implements the training callbacks. starting puts rate and momentum into the network, and each
 * epoch_done adds a curve point and redraws the progress line. log_written turns a pending write
 * error into a lasting failure flag, and answered keeps a copy of the results.
 */
#include "runwatch.hpp"

#include "backprop/feedforward.hpp"
#include "interrupt.hpp"
#include "textfiles/runerror.hpp"
#include "training/runerrors.hpp"

runwatch::runwatch(double learnrate, double momentum, double maxerror)
    : learnrate_(learnrate), momentum_(momentum)
{
    // A network new to the curve: its first run begins it.
    curve_.begin_run();
    curve_.set_max_error(maxerror);
}

void runwatch::starting(feedforward& net)
{
    net.learnrate = learnrate_;
    net.momentum = momentum_;
}

bool runwatch::epoch_done(const epochfigures& figures)
{
    errorcurve::point point{0, figures.summed, figures.mse};
    std::optional<double> checkerror;
    if (figures.check) {
        point.checkerror = figures.check->summed;
        point.checkmse = figures.check->mse;
        // A check run with no count of right answers stores errorcurve::none.
        point.checkright = figures.check->right.value_or(errorcurve::none);
        checkerror = figures.check->summed;
    }
    curve_.append(point);
    progress_.epoch(figures.epoch, figures.summed, checkerror);
    // Returning false ends training after this epoch once Ctrl+C has asked to stop.
    return !stop_asked();
}

bool runwatch::log_written()
{
    if (logfailed_) return false;
    io_check(); // a plain write leaves its failure pending: it counts too
    if (take_run_error() != 0) logfailed_ = true;
    return !logfailed_;
}

void runwatch::trained(const trainingend& /*end*/) { progress_.clear(); }

void runwatch::answered(const resultstable& results) { results_ = results; }
