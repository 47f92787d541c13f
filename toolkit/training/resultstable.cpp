/*
 * Computes the table's figures from its rows on every call, with nothing cached: whether every row
 * has desired outputs, whether the outputs are one-of-N classes, absolute and squared errors, and
 * 1-based classes with their labels. classified_right, has_desired and is_classes each scan all
 * the rows.
 */
#include "training/resultstable.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The comparisons are exact, so {0, 1, 0} qualifies but {0, 0.9, 0} does not. An empty vector has
// no 1.0, so it is not one-of-N.
bool is_one_of_n(const std::vector<double>& d)
{
    return std::count(d.begin(), d.end(), 1.0) == 1 &&
           std::count(d.begin(), d.end(), 0.0) == static_cast<std::ptrdiff_t>(d.size()) - 1;
}

} // namespace

bool resultstable::has_desired() const
{
    // A single row without desired outputs makes the whole table count as having none.
    return !rows_.empty() &&
           std::all_of(rows_.begin(), rows_.end(), [](const row& r) { return !r.desired.empty(); });
}

bool resultstable::is_classes() const
{
    if (rows_.empty() || rows_.front().outputs.size() < 2) return false;
    // Without desired outputs, two or more outputs are enough to count as classes: only the chosen
    // class is shown.
    if (!has_desired()) return true;
    return std::all_of(rows_.begin(), rows_.end(),
                       [](const row& r) { return is_one_of_n(r.desired); });
}

double resultstable::error(const row& r)
{
    double sum = 0.0;
    // The loop stops at the shorter vector, so a row without desired outputs has error 0. For
    // desired {1, 0} and outputs {0.8, 0.3}, the error is 0.2 + 0.3 = 0.5.
    for (std::size_t k = 0; k < r.outputs.size() && k < r.desired.size(); ++k)
        sum += std::fabs(r.desired[k] - r.outputs[k]);
    return sum;
}

double resultstable::summed_error() const
{
    double sum = 0.0;
    for (const row& r : rows_)
        sum += error(r);
    return sum;
}

double resultstable::mean_squared_error() const
{
    double squares = 0.0;
    std::size_t count = 0;
    for (const row& r : rows_)
        for (std::size_t k = 0; k < r.outputs.size() && k < r.desired.size(); ++k, ++count)
            squares += (r.desired[k] - r.outputs[k]) * (r.desired[k] - r.outputs[k]);
    // count holds the pairs actually compared; with none, 0 is returned instead of dividing by
    // zero.
    return count == 0 ? 0.0 : squares / double(count);
}

int resultstable::chosen_class(const row& r)
{
    if (r.outputs.empty()) return 0;
    // max_element returns the first of equal maxima, so a tie picks the lower class: {0.2, 0.7,
    // 0.7} gives class 2.
    return static_cast<int>(std::max_element(r.outputs.begin(), r.outputs.end()) -
                            r.outputs.begin()) +
           1;
}

int resultstable::desired_class(const row& r)
{
    // A row that is not one-of-N gets 0, which never equals a chosen class of a row with outputs.
    if (!is_one_of_n(r.desired)) return 0;
    return static_cast<int>(std::find(r.desired.begin(), r.desired.end(), 1.0) -
                            r.desired.begin()) +
           1;
}

std::size_t resultstable::classified_right() const
{
    if (!is_classes() || !has_desired()) return 0;
    return static_cast<std::size_t>(std::count_if(rows_.begin(), rows_.end(), [](const row& r) {
        return chosen_class(r) == desired_class(r);
    }));
}

std::string resultstable::class_label(int cls) const
{
    if (cls <= 0) return {};
    const auto k = static_cast<std::size_t>(cls - 1);
    // Classes beyond the given names fall back to the number: with names {"cat", "dog"}, class 3
    // reads "3".
    return k < names_.size() ? names_[k] : std::to_string(cls);
}
