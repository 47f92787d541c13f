#pragma once

#include <cstdint>

#include "training/trainingwatch.hpp"

class session;

// The Train command of a session: opens and checks the data, check and log
// files, trains with the toolkit's training run, and shows and logs what it
// does. As the run's watch it handles the window's commands between two
// patterns, keeps the progress for the next event pass, grows the error curve
// and takes Stop.
class traindriver final : public trainingwatch {
public:
    explicit traindriver(session& work) : work_(work) {}

    // epochs 1 trains exactly one epoch (One Epoch); 0 sets no limit.
    void train(std::int32_t epochs);

    void pump() override;
    void starting(feedforward& net) override;
    void progress(std::int32_t epoch, double error) override;
    bool epoch_done(const epochfigures& figures) override;
    void stopping() override;
    bool log_written() override;
    void trained(const trainingend& end) override;
    void answered(const resultstable& results) override;

private:
    // Reads the check file's patterns, when one is chosen; on a refusal the
    // user was told and the status says "Error".
    bool load_check();
    // The run proper, between opening the files and the final weights;
    // false when it failed (the user was told).
    bool trainnet(std::int16_t patterncount, std::int32_t epochs);

    session& work_;
};
