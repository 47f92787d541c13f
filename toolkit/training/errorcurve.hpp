#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// The errors of each epoch of the training runs on one network, kept
// for the error curve: at most max_points points however long the runs (when
// full, every second point goes and from then on only every stride-th epoch
// is kept), the latest epoch always, the maximum error, the epochs at which
// Shake or Reset was pressed and those at which a Train began. A Train on
// the same network goes on from the epochs before it; a new or opened
// network starts afresh. Plain data, so that the training loop pays a store
// per epoch and tests need no painting.
class errorcurve {
public:
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();
    struct point {
        std::int32_t epoch; // 1-based, counted across the runs
        double error;       // summed absolute error of that epoch
        double mse = none;  // its mean squared error
        // The check file's figures after that epoch; none without a check file.
        double checkerror = none;
        double checkmse = none;
        double checkright = none; // share classified right, for one-of-N outputs
    };

    static constexpr std::size_t max_points = 2048;
    static constexpr std::size_t max_marks = 256; // per list; the oldest go first

    errorcurve()
    {
        points_.reserve(max_points);
        marks_.reserve(max_marks);
        runstarts_.reserve(max_marks);
    }

    // A new or opened network: everything goes (points, marks, run starts),
    // stride 1; the maximum error stays.
    void clear();
    // A new Train on the same network: its epochs go on after the last one
    // appended, whose point is kept (it is where the run before ended), and
    // the epoch it begins at is remembered, unless it is not marked (One
    // Epoch's steps would fill the curve with marks). A Train that appended
    // nothing before the next one began leaves a single start.
    void begin_run(bool marked = true);
    // The next epoch's summed error: a store and a count down, no allocation
    // (the loop calls it once per epoch).
    void append(double error) { append(point{0, error}); }
    // The same with every figure of the epoch (its epoch number is counted here).
    void append(const point& figures)
    {
        ++epochs_;
        latest_ = figures;
        latest_.epoch = epochs_;
        if (--untilkept_ == 0) keep(latest_);
    }
    // Shake or Reset after the last epoch appended.
    void mark();
    void set_max_error(double e)
    {
        if (e == maxerror_) return;
        maxerror_ = e;
        ++generation_;
    }

    const std::vector<point>& points() const { return points_; }
    // The last epoch appended (epoch 0 when none).
    const point& latest() const { return latest_; }
    // Whether any point drawn has check figures.
    bool has_check() const;
    // The kept points and, when it was not kept, the latest epoch: what is drawn.
    std::vector<point> drawn() const;
    // Shake and Reset: the epoch after which each came in.
    const std::vector<std::int32_t>& marks() const { return marks_; }
    // The first epoch of each Train since the network was new or opened.
    const std::vector<std::int32_t>& run_starts() const { return runstarts_; }
    // The first epoch of the latest Train (or One Epoch), marked or not: a
    // run counts its epochs from here, as Epoch Count shows them.
    std::int32_t run_first() const { return runfirst_; }
    std::int32_t epochs() const { return epochs_; }
    std::int32_t stride() const { return stride_; }
    double maxerror() const { return maxerror_; }
    // Differs after every change: a view repaints when it differs from the
    // last it painted. Appends count through the epochs, the rest through
    // generation_, so that an append costs no extra store.
    std::uint64_t changes() const
    {
        return (generation_ << 32) | static_cast<std::uint32_t>(epochs_);
    }

private:
    void keep(point p);
    // Drops the points off the doubled stride and doubles it.
    void halve();
    // Appends until the next epoch on the stride, counted from epochs_.
    std::int32_t until_next_on_stride() const;

    std::vector<point> points_;
    std::vector<std::int32_t> marks_;
    std::vector<std::int32_t> runstarts_;
    point latest_{0, 0.0};
    std::int32_t epochs_ = 0;
    std::int32_t runfirst_ = 1;
    std::int32_t stride_ = 1;    // epochs between two kept points (on 1, 1 + stride, ...)
    std::int32_t untilkept_ = 1; // appends until the next kept one
    double maxerror_ = 0.0;
    std::uint64_t generation_ = 0;
};
