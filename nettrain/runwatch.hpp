#pragma once

#include <optional>

#include "progressline.hpp"
#include "training/errorcurve.hpp"
#include "training/resultstable.hpp"
#include "training/trainingwatch.hpp"

// What nettrain does while a training run goes: the learning rate and
// momentum go into the network when the epochs begin (as gnat3's Train
// applies its parameters), the error curve grows by an epoch at a time as
// gnat3's does, the progress line follows, a Ctrl+C stops the run after its
// epoch, and the log's every group of writes is checked.
class runwatch final : public trainingwatch {
public:
    runwatch(double learnrate, double momentum, double maxerror);

    void starting(feedforward& net) override;
    bool epoch_done(const epochfigures& figures) override;
    bool log_written() override;
    void trained(const trainingend& end) override;
    void answered(const resultstable& results) override;

    const errorcurve& curve() const { return curve_; }
    // The answers to the patterns after training, when it got so far.
    const std::optional<resultstable>& results() const { return results_; }
    // A log write failed: the run ended there.
    bool log_failed() const { return logfailed_; }
    // The progress line goes, before the summary or a message.
    void end_progress() { progress_.clear(); }

private:
    double learnrate_;
    double momentum_;
    errorcurve curve_;
    progressline progress_;
    std::optional<resultstable> results_;
    bool logfailed_ = false;
};
