/*
 * Builds the results table from a shared resultstable. show() fixes the columns, the headers and
 * each row's classes and error once, and data() makes each cell's text, sort key, tooltip and
 * colour when asked. Columns past those of columns_ hold answers in the table's units, which
 * scaled_of works out per pattern on first request and keeps in the mutable scaled_. Sorting,
 * filtering and sample_rows read facts_ rather than the rows. show() and clear() wrap each change
 * in a model reset.
 */
#include "panes/resultsmodel.hpp"

#include <QColor>
#include <algorithm>
#include <charconv>

#include "forms/qtstrings.hpp"
#include "tables/tableanswers.hpp"
#include "textfiles/numformat.hpp"
#include "training/resultscsv.hpp"

namespace {

using column = resultsmodel::column;

// Joins at most shown values, each formatted by format_real, with spaces between; with 8 inputs
// and shown 6, six numbers are followed by "… (8 in all)".
QString numbers(const std::vector<double>& values, std::size_t shown)
{
    QStringList parts;
    for (std::size_t k = 0; k < values.size() && k < shown; ++k)
        parts << qt_text(format_real(values[k], 0, 3));
    if (values.size() > shown)
        parts << QStringLiteral("\u2026 (%1 in all)")
                     .arg(qt_text(format_int(static_cast<long long>(values.size()), 0)));
    return parts.join(QLatin1Char(' '));
}

// Classes first where there are any: they are what a user reads; the
// desired outputs are then the desired class itself and are left out.
std::vector<column> columns_of(bool classes, bool withdesired)
{
    using enum column;
    // Classes without desired outputs get no right or error column, as there is nothing to compare
    // the chosen class with.
    if (classes && withdesired)
        return {pattern, desiredclass, chosenclass, right, error, outputs, inputs};
    if (classes) return {pattern, chosenclass, outputs, inputs};
    if (withdesired) return {pattern, inputs, desired, outputs, error};
    return {pattern, inputs, outputs};
}

QString header_of(column c)
{
    switch (c) {
    case column::pattern: return QStringLiteral("Pattern");
    case column::desiredclass: return QStringLiteral("Desired");
    case column::chosenclass: return QStringLiteral("Chosen");
    case column::right: return QStringLiteral("Right");
    case column::error: return QStringLiteral("Error");
    case column::inputs: return QStringLiteral("Inputs");
    case column::desired: return QStringLiteral("Desired");
    case column::outputs: return QStringLiteral("Outputs");
    }
    return {};
}

} // namespace

void resultsmodel::show(std::shared_ptr<const resultstable> shared,
                        const std::optional<tableencoding>& units)
{
    // A reset rather than row signals, since the columns themselves change with the results.
    beginResetModel();
    results_ = std::move(shared);
    const resultstable& results = *results_;
    units_ = units;
    const bool classes = results.is_classes();
    const bool desired = results.has_desired();
    columns_ = columns_of(classes, desired);
    headers_.clear();
    for (column c : columns_)
        headers_ << header_of(c);
    // plain_fields_ counts the fields of results_header, which scaled_of skips so that only the
    // scaled fields become extra columns; zero without units.
    plain_fields_ = units ? results_header(results).size() : 0;
    if (units)
        for (const std::string& name : scaled_names(results, *units))
            headers_ << qt_text(name);
    facts_.clear();
    facts_.reserve(results.rows().size());
    // Found in one pass here, so that sorting, filtering and sample_rows never read a row's
    // vectors again.
    for (const resultstable::row& r : results.rows())
        facts_.push_back({resultstable::desired_class(r), resultstable::chosen_class(r),
                          resultstable::error(r)});
    // One empty slot per row, filled on first display; no slots without units, as then headers_
    // holds only columns_ and data() never reaches scaled_of.
    scaled_.assign(units ? results.rows().size() : 0, std::nullopt);
    endResetModel();
}

void resultsmodel::clear()
{
    beginResetModel();
    // An empty table rather than null, so that results() and rowCount() still have a table to
    // read.
    results_ = std::make_shared<const resultstable>();
    units_.reset();
    columns_.clear();
    headers_.clear();
    facts_.clear();
    scaled_.clear();
    endResetModel();
}

bool resultsmodel::is_right(int row) const
{
    // A row outside facts_, as any is after clear(), counts as not right.
    if (row < 0 || static_cast<std::size_t>(row) >= facts_.size()) return false;
    const rowfacts& f = facts_[static_cast<std::size_t>(row)];
    // A desired class of 0 never counts as right, even when the chosen class is also 0.
    return f.desired != 0 && f.chosen == f.desired;
}

bool resultsmodel::is_vector(int col) const
{
    if (col < 0 || static_cast<std::size_t>(col) >= columns_.size()) return false;
    const column c = columns_[static_cast<std::size_t>(col)];
    return c == column::inputs || c == column::desired || c == column::outputs;
}

std::vector<int> resultsmodel::sample_rows() const
{
    const int n = rowCount();
    std::vector<int> rows;
    // The first 40 rows; with 1000 patterns the list goes on with 999, the row of the largest
    // error and the first row of each class.
    for (int r = 0; r < std::min(n, 40); ++r)
        rows.push_back(r);
    // Without this, max_element would return end() on an empty facts_ and push row 0, which does
    // not exist.
    if (n == 0) return rows;
    rows.push_back(n - 1);
    const auto widest = std::max_element(facts_.begin(), facts_.end(),
                                          [](const rowfacts& a, const rowfacts& b) {
                                              return a.error < b.error;
                                          });
    // The row of the largest error stands for the widest text of the Error column.
    rows.push_back(static_cast<int>(widest - facts_.begin()));
    // Class names can differ in length: one row of each, desired and chosen.
    std::vector<bool> desired, chosen;
    for (std::size_t i = 0; i < facts_.size(); ++i) {
        const auto first = [&](std::vector<bool>& seen, int cls) {
            const auto k = static_cast<std::size_t>(cls);
            // Classes index a growing vector of flags: class 5 grows it to 6 entries.
            if (seen.size() <= k) seen.resize(k + 1, false);
            if (seen[k]) return;
            seen[k] = true;
            // Only the first row of each class is kept: one row per label is enough to measure its
            // text.
            rows.push_back(static_cast<int>(i));
        };
        first(desired, facts_[i].desired);
        first(chosen, facts_[i].chosen);
    }
    // Sorted and made unique, since the first rows, the last and the class rows can overlap.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int resultsmodel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(results_->rows().size());
}

int resultsmodel::columnCount(const QModelIndex& parent) const
{
    // Counts headers_, which holds the scaled columns after those of columns_.
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

const std::vector<std::pair<QString, double>>& resultsmodel::scaled_of(std::size_t i) const
{
    // Kept in the mutable scaled_ so that a const data() call can fill it; the reference returned
    // stays valid until show() or clear() replaces scaled_.
    std::optional<std::vector<std::pair<QString, double>>>& cells = scaled_[i];
    if (!cells) {
        cells.emplace();
        const std::vector<std::string> fields = scaled_fields(*results_, *units_, results_->rows()[i]);
        for (std::size_t k = plain_fields_; k < fields.size(); ++k) {
            const std::string& text = fields[k];
            double value = 0;
            // A field that does not parse leaves value at 0, so it sorts as zero while still
            // showing its own text.
            std::from_chars(text.data(), text.data() + text.size(), value);
            cells->emplace_back(qt_text(text), value);
        }
    }
    return *cells;
}

QVariant resultsmodel::text_of(column c, std::size_t i) const
{
    const resultstable::row& r = results_->rows()[i];
    const rowfacts& f = facts_[i];
    switch (c) {
    // i is 0-based; the user sees patterns counted from 1.
    case column::pattern: return qt_text(format_int(static_cast<long long>(i + 1), 0));
    case column::desiredclass: return qt_text(results_->class_label(f.desired));
    case column::chosenclass: return qt_text(results_->class_label(f.chosen));
    case column::right: return f.chosen == f.desired ? QStringLiteral("yes") : QStringLiteral("no");
    case column::error: return qt_text(format_real(f.error, 0, 4));
    // Only inputs are cut to shown_inputs; desired outputs and outputs show in full.
    case column::inputs: return numbers(r.inputs, shown_inputs);
    case column::desired: return numbers(r.desired, r.desired.size());
    case column::outputs: return numbers(r.outputs, r.outputs.size());
    }
    return {};
}

QVariant resultsmodel::key_of(column c, std::size_t i) const
{
    const resultstable::row& r = results_->rows()[i];
    const rowfacts& f = facts_[i];
    // A vector sorts by its first element, an empty one as 0.
    const auto first = [](const std::vector<double>& v) { return v.empty() ? 0.0 : v.front(); };
    switch (c) {
    case column::pattern: return double(i + 1);
    case column::desiredclass: return double(f.desired);
    case column::chosenclass: return double(f.chosen);
    // Agreeing rows get 1, so an ascending sort puts the wrong ones first.
    case column::right: return f.chosen == f.desired ? 1.0 : 0.0;
    case column::error: return f.error;
    case column::inputs: return first(r.inputs);
    case column::desired: return first(r.desired);
    case column::outputs: return first(r.outputs);
    }
    return {};
}

QVariant resultsmodel::data(const QModelIndex& index, int role) const
{
    // Bounds are checked against this model, since the filter passes on source indexes.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const auto i = static_cast<std::size_t>(index.row());
    const auto col = static_cast<std::size_t>(index.column());
    // With 7 columns in columns_ and two scaled ones, column 8 is cells[1].
    if (col >= columns_.size()) { // an answer in the table's units
        const auto& cells = scaled_of(i);
        const std::size_t k = col - columns_.size();
        if (k >= cells.size()) return {};
        if (role == Qt::DisplayRole) return cells[k].first;
        // The parsed number lets the scaled columns sort as numbers too.
        if (role == sort_role) return cells[k].second;
        return {};
    }
    const column c = columns_[col];
    const resultstable::row& r = results_->rows()[i];
    switch (role) {
    case Qt::DisplayRole: return text_of(c, i);
    case sort_role: return key_of(c, i);
    case Qt::ToolTipRole:
        // A vector cut short shows its whole text here.
        if (c == column::chosenclass)
            return QStringLiteral("Class %1: the largest output").arg(facts_[i].chosen);
        if (c == column::inputs) return numbers(r.inputs, r.inputs.size());
        if (c == column::desired) return numbers(r.desired, r.desired.size());
        if (c == column::outputs) return numbers(r.outputs, r.outputs.size());
        return {};
    case Qt::ForegroundRole:
        // Only the Right column turns red, and only where the two classes differ.
        if (c == column::right && facts_[i].chosen != facts_[i].desired)
            return QColor(0xc0, 0x20, 0x20);
        return {};
    default: return {};
    }
}

QVariant resultsmodel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the columns have headers; the patterns are numbered in a column of their own.
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size()) return {};
    if (role == Qt::DisplayRole) return headers_[section];
    // A first click sorts from the least up, as a user reading a list expects.
    if (role == Qt::InitialSortOrderRole) return Qt::AscendingOrder;
    return {};
}
