#include "errorcurve.hpp"

void errorcurve::clear()
{
    points_.clear();
    marks_.clear();
    latest_ = {0, 0.0};
    epochs_ = 0;
    stride_ = 1;
    untilkept_ = 1;
    ++generation_;
}

void errorcurve::keep(point p)
{
    untilkept_ = stride_;
    if (points_.size() == max_points) {
        // Halve: keep the points on the doubled stride (epoch 1 among them).
        std::size_t kept = 0;
        for (const point& q : points_)
            if ((q.epoch - 1) % (2 * stride_) == 0) points_[kept++] = q;
        points_.resize(kept);
        stride_ *= 2;
        untilkept_ = stride_;
        if ((p.epoch - 1) % stride_ != 0) {
            // The next kept epoch is the next one on the doubled stride.
            untilkept_ = stride_ / 2;
            return;
        }
    }
    points_.push_back(p);
}

void errorcurve::mark()
{
    if (marks_.size() == max_marks) marks_.erase(marks_.begin());
    marks_.push_back(epochs_);
    ++generation_;
}

std::vector<errorcurve::point> errorcurve::drawn() const
{
    std::vector<point> all = points_;
    if (epochs_ > 0 && (all.empty() || all.back().epoch != epochs_)) all.push_back(latest_);
    return all;
}
