#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What the network answered to each pattern of a Train or Run, for the
// results view: inputs, desired outputs where the file has them, outputs.
// Where the outputs are one-of-N classes (two or more outputs, and every
// desired row, if any, a single 1 among 0s), the class chosen is the largest
// output and the share is of the patterns whose chosen class is the desired one.
class resultstable {
public:
    struct row {
        std::vector<double> inputs;
        std::vector<double> desired; // empty when the file has none
        std::vector<double> outputs;
    };

    void clear()
    {
        rows_.clear();
        names_.clear();
    }
    void add(row r) { rows_.push_back(std::move(r)); }
    const std::vector<row>& rows() const { return rows_; }

    bool has_desired() const;
    bool is_classes() const;
    // Sum of |desired - output| over the row's outputs.
    static double error(const row& r);
    // The same over every row.
    double summed_error() const;
    // The mean of (desired - output)^2 over every output of every row: the
    // unit other tools report.
    double mean_squared_error() const;
    // 1-based class numbers; 0 when there is none.
    static int chosen_class(const row& r);
    static int desired_class(const row& r);
    // Patterns whose chosen class is the desired one (0 without classes or
    // desired outputs).
    std::size_t classified_right() const;

    // The names of the classes in output order, as the pattern file gives
    // them; empty when it gives none.
    void set_class_names(std::vector<std::string> names) { names_ = std::move(names); }
    const std::vector<std::string>& class_names() const { return names_; }
    // What a user reads for class number cls (1-based): its name where the
    // file names it, else the number; empty for 0 (no class).
    std::string class_label(int cls) const;

private:
    std::vector<row> rows_;
    std::vector<std::string> names_;
};
