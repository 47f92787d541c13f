#include "training/errorcurve.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Keeps at most errorcurve::max_marks epochs, the oldest going first; the
// room was reserved, so this never allocates.
void add_bounded(std::vector<std::int32_t>& list, std::int32_t epoch)
{
    if (list.size() == errorcurve::max_marks) list.erase(list.begin());
    list.push_back(epoch);
}

} // namespace

void errorcurve::clear()
{
    points_.clear();
    marks_.clear();
    runstarts_.clear();
    latest_ = {0, 0.0};
    epochs_ = 0;
    runfirst_ = 1;
    stride_ = 1;
    untilkept_ = 1;
    ++generation_;
}

std::int32_t errorcurve::until_next_on_stride() const
{
    // The next epoch e > epochs_ with (e - 1) a multiple of the stride.
    return (stride_ - epochs_ % stride_) % stride_ + 1;
}

void errorcurve::halve()
{
    // Epoch 1 is on every stride, so the curve's start stays.
    std::size_t kept = 0;
    for (const point& q : points_)
        if ((q.epoch - 1) % (2 * stride_) == 0) points_[kept++] = q;
    points_.resize(kept);
    stride_ *= 2;
}

void errorcurve::keep(point p)
{
    if (points_.size() == max_points) halve();
    // Off the doubled stride, p waits for the next epoch on it.
    if ((p.epoch - 1) % stride_ == 0) points_.push_back(p);
    untilkept_ = until_next_on_stride();
}

void errorcurve::begin_run(bool marked)
{
    // A second start with no epoch since (the Train before failed to read
    // its files) is the same start.
    runfirst_ = epochs_ + 1;
    if (!runstarts_.empty() && runstarts_.back() == epochs_ + 1) return;
    if (epochs_ > 0 && (points_.empty() || points_.back().epoch != epochs_)) {
        // The run before ended here: its last error is kept though it lies
        // off the stride (a later halving thins it like any other).
        if (points_.size() == max_points) halve();
        points_.push_back(latest_);
        untilkept_ = until_next_on_stride();
    }
    if (marked) add_bounded(runstarts_, epochs_ + 1);
    runfirst_ = epochs_ + 1;
    ++generation_;
}

void errorcurve::mark()
{
    add_bounded(marks_, epochs_);
    ++generation_;
}

std::vector<errorcurve::point> errorcurve::drawn() const
{
    std::vector<point> all = points_;
    if (epochs_ > 0 && (all.empty() || all.back().epoch != epochs_)) all.push_back(latest_);
    return all;
}

bool errorcurve::has_check() const
{
    const auto checked = [](const point& q) { return !std::isnan(q.checkerror); };
    return (epochs_ > 0 && checked(latest_)) || std::ranges::any_of(points_, checked);
}
