/*
 * Builds the class-by-class table from a results table's rows. Each row's index is filed in the
 * cell of its desired and chosen class, and every count and share is derived from the sizes of
 * those cell lists.
 */
#include "training/confusiontable.hpp"

#include <algorithm>

confusiontable::confusiontable(const resultstable& results)
{
    if (results.rows().empty()) return;
    if (!results.is_classes()) {
        why_ = "No classes: the network has one output, or the file's desired outputs are not "
               "one 1 among 0s.";
        return;
    }
    if (!results.has_desired()) {
        why_ = "No desired classes: the data file does not hold the desired outputs, so there "
               "is nothing to compare the chosen classes with.";
        return;
    }
    // A table exists from here, so why_empty must give an empty text.
    why_.clear();
    classes_ = static_cast<int>(results.rows().front().outputs.size());
    for (int k = 1; k <= classes_; ++k)
        labels_.push_back(results.class_label(k));
    cells_.resize(static_cast<std::size_t>(classes_ * classes_));
    const auto& rows = results.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int d = resultstable::desired_class(rows[i]);
        const int c = resultstable::chosen_class(rows[i]);
        // Rows are visited in ascending order, so each cell's list stays in file order.
        cells_[index(d, c)].push_back(static_cast<int>(i));
    }
    total_ = static_cast<int>(rows.size());
}

std::vector<int> confusiontable::rows_of_class(int d) const
{
    std::vector<int> all;
    for (int c = 1; c <= classes_; ++c)
        all.insert(all.end(), rows(d, c).begin(), rows(d, c).end());
    // Joining the per-column lists breaks file order, and the sort restores it.
    std::sort(all.begin(), all.end());
    return all;
}

int confusiontable::patterns_of_class(int d) const
{
    int n = 0;
    for (int c = 1; c <= classes_; ++c)
        n += count(d, c);
    return n;
}

double confusiontable::share_right(int d) const
{
    const int n = patterns_of_class(d);
    // With 3 of a class's 4 patterns on the diagonal, the share is 0.75.
    return n == 0 ? 0.0 : double(count(d, d)) / double(n);
}

int confusiontable::right() const
{
    int n = 0;
    for (int d = 1; d <= classes_; ++d)
        n += count(d, d);
    return n;
}

double confusiontable::share_right() const
{
    return total_ == 0 ? 0.0 : double(right()) / double(total_);
}
