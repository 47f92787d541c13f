#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

// One line on a terminal's standard error that shows how training goes (the
// epoch, its summed error and the check file's), rewritten in place at most
// ten times a second. Standard output stays for the summary, and a pipe or
// a file on standard error gets no progress at all.
class progressline {
public:
    progressline();

    bool shown() const { return shown_; }
    // After an epoch: redrawn when a tenth of a second has passed since the
    // last drawing. Costs a coarse clock read otherwise.
    void epoch(std::int32_t epoch, double error, std::optional<double> checkerror);
    // Takes the line away, before the summary.
    void clear();

private:
    static std::int64_t coarse_clock()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
    }
    static constexpr std::int64_t interval = 100'000'000; // ns between two drawings

    bool shown_ = false;    // standard error is a terminal
    bool drawn_ = false;    // a line stands there now
    std::int64_t next_ = 0; // coarse clock, ns: the next drawing may come from here
};
