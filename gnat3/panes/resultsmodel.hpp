#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "networkfiles/tableencoding.hpp"
#include "training/resultstable.hpp"

// The results pane's table, one row per pattern in file order: each cell's
// text, tooltip and colour are made when a view asks for them, so that
// thousands of patterns cost no more than the rows in sight. For one-of-N
// outputs the classes come first (desired, chosen, whether they agree, the
// error), then the outputs and inputs; without classes, inputs, desired
// outputs, outputs and error. Number targets of a table get their answers
// in the table's units after those. Every cell also holds the number it
// sorts by (sort_role), so that 10 follows 9.
class resultsmodel : public QAbstractTableModel {
public:
    static constexpr int sort_role = Qt::UserRole;
    static constexpr int shown_inputs = 6; // more are shortened to these and a count

    explicit resultsmodel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // `units`: the encoding of the table the network was trained on, whose
    // number targets then get columns of their own; none for none.
    // The results are shared with the other panes that show them, not copied.
    void show(std::shared_ptr<const resultstable> results,
              const std::optional<tableencoding>& units);
    // No results and no columns.
    void clear();
    const resultstable& results() const { return *results_; }

    // Whether the pattern of this row was classified right; false where
    // there are no classes or no desired outputs.
    bool is_right(int row) const;
    // Inputs, desired outputs and outputs: the columns that share the room
    // left by the others.
    bool is_vector(int col) const;
    // Rows whose texts are among the widest of their columns (the first
    // rows, the last pattern, the largest error, every class desired and
    // chosen), for column widths without measuring every row.
    std::vector<int> sample_rows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    enum class column { pattern, desiredclass, chosenclass, right, error, inputs, desired, outputs };

private:
    // What sorting and filtering read of a row, found once when shown.
    struct rowfacts {
        int desired = 0;
        int chosen = 0;
        double error = 0;
    };

    QVariant text_of(column c, std::size_t i) const;
    QVariant key_of(column c, std::size_t i) const;
    // The answers in the table's units of pattern i, made when first asked.
    const std::vector<std::pair<QString, double>>& scaled_of(std::size_t i) const;

    std::shared_ptr<const resultstable> results_ = std::make_shared<const resultstable>();
    std::optional<tableencoding> units_;
    std::vector<column> columns_;
    QStringList headers_; // the columns above, then the scaled ones
    std::size_t plain_fields_ = 0; // the fields before the scaled ones
    std::vector<rowfacts> facts_;
    mutable std::vector<std::optional<std::vector<std::pair<QString, double>>>> scaled_;
};
