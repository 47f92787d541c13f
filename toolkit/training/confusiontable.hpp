#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "training/resultstable.hpp"

// How the patterns of one Train or Run fall between the desired class and
// the class the network chose: counts with the desired class in rows and the
// chosen class in columns, so that the diagonal holds the patterns
// classified right. Only results of one-of-N outputs with desired outputs
// have one; for others empty() holds and why_empty() says why.
class confusiontable {
public:
    confusiontable() = default;
    explicit confusiontable(const resultstable& results);

    bool empty() const { return classes_ == 0; }
    // Why there is no table, for the pane to say; empty when there is one.
    const std::string& why_empty() const { return why_; }

    int classes() const { return classes_; }
    // Class labels by 1-based class number: names where the file has them.
    const std::vector<std::string>& labels() const { return labels_; }
    // Patterns of desired class d chosen as class c (both 1-based).
    int count(int d, int c) const { return static_cast<int>(cells_[index(d, c)].size()); }
    // Their 0-based rows in the results, in file order.
    const std::vector<int>& rows(int d, int c) const { return cells_[index(d, c)]; }
    // Every pattern whose desired class is d.
    std::vector<int> rows_of_class(int d) const;
    int patterns_of_class(int d) const;
    // The share of class d's patterns chosen right, 0 to 1 (0 for a class
    // without patterns).
    double share_right(int d) const;
    // The patterns chosen right, of all.
    int right() const;
    int total() const { return total_; }
    double share_right() const;

private:
    std::size_t index(int d, int c) const
    {
        return static_cast<std::size_t>((d - 1) * classes_ + (c - 1));
    }

    int classes_ = 0;
    int total_ = 0;
    std::vector<std::string> labels_;
    std::vector<std::vector<int>> cells_; // classes_ x classes_, row-major
    std::string why_ = "No results yet: Train or Run shows here how the patterns were classified.";
};
