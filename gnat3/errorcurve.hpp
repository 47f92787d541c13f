#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The summed error of each epoch of a training run, kept for the error
// curve: at most maxpoints points however long the run (when full, every
// second point goes and from then on only every stride-th epoch is kept),
// the latest epoch always, the maximum error, and the epochs at which Shake
// or Reset was pressed. Plain data, so that the training loop pays a
// push_back per epoch and tests need no painting.
class errorcurve {
public:
    struct point {
        std::int32_t epoch; // 1-based
        double error;       // summed absolute error of that epoch
    };

    static constexpr std::size_t maxpoints = 2048;
    static constexpr std::size_t maxmarks = 256; // the oldest go first

    // Empty, stride 1; the maximum error stays.
    void clear();
    // The next epoch's summed error.
    void append(double error)
    {
        ++epochs_;
        latest_ = {epochs_, error};
        if ((epochs_ - 1) % stride_ == 0) keep(latest_);
        ++changes_;
    }
    // Shake or Reset at the current epoch (after the last one appended).
    void mark();
    void setmaxerror(double e)
    {
        if (e == maxerror_) return;
        maxerror_ = e;
        ++changes_;
    }

    const std::vector<point>& points() const { return points_; }
    // The kept points and, when it was not kept, the latest epoch: what is drawn.
    std::vector<point> drawn() const;
    const std::vector<std::int32_t>& marks() const { return marks_; }
    std::int32_t epochs() const { return epochs_; }
    std::int32_t stride() const { return stride_; }
    double maxerror() const { return maxerror_; }
    // Grows with every change: a view repaints when it differs from the last.
    std::uint64_t changes() const { return changes_; }

private:
    void keep(point p);

    std::vector<point> points_;
    std::vector<std::int32_t> marks_;
    point latest_{0, 0.0};
    std::int32_t epochs_ = 0;
    std::int32_t stride_ = 1; // epochs between two kept points
    double maxerror_ = 0.0;
    std::uint64_t changes_ = 0;
};
