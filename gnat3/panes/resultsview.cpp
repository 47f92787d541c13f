#include "panes/resultsview.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <map>

#include "forms/qtstrings.hpp"
#include "tables/tableanswers.hpp"
#include "textfiles/numformat.hpp"
#include "training/resultscsv.hpp"

namespace {

// What an item keeps besides its text: the number it sorts by and, in the
// first column, its pattern. A cell cut short shows its whole text as its
// tooltip.
constexpr int sort_role = Qt::UserRole;
constexpr int pattern_role = Qt::UserRole + 1;

// A cell that sorts by its number where it has one, so that 10 follows 9.
class sortitem : public QTableWidgetItem {
public:
    sortitem(const QString& text, double key) : QTableWidgetItem(text)
    {
        setData(sort_role, key);
    }
    bool operator<(const QTableWidgetItem& other) const override
    {
        const QVariant a = data(sort_role), b = other.data(sort_role);
        if (a.isValid() && b.isValid()) return a.toDouble() < b.toDouble();
        return QTableWidgetItem::operator<(other);
    }
};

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

enum class column { pattern, desiredclass, chosenclass, right, error, inputs, desired, outputs };

// Classes first where there are any: they are what a user reads; the
// desired outputs are then the desired class itself and are left out.
std::vector<column> columns_of(bool classes, bool withdesired)
{
    using enum column;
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

bool is_vector(column c)
{
    return c == column::inputs || c == column::desired || c == column::outputs;
}

// A row's cell in column c; i is the row's 0-based pattern.
QTableWidgetItem* make_item(column c, const resultstable& results, std::size_t i)
{
    const resultstable::row& r = results.rows()[i];
    const int desired = resultstable::desired_class(r);
    const int chosen = resultstable::chosen_class(r);
    const auto vector_item = [](const std::vector<double>& values, std::size_t shown) {
        auto* item = new sortitem(numbers(values, shown), values.empty() ? 0.0 : values.front());
        item->setToolTip(numbers(values, values.size()));
        return item;
    };
    switch (c) {
    case column::pattern:
        return new sortitem(qt_text(format_int(static_cast<long long>(i + 1), 0)), double(i + 1));
    case column::desiredclass: return new sortitem(qt_text(results.class_label(desired)), desired);
    case column::chosenclass: {
        auto* item = new sortitem(qt_text(results.class_label(chosen)), chosen);
        item->setToolTip(QStringLiteral("Class %1: the largest output").arg(chosen));
        return item;
    }
    case column::right: {
        const bool right = chosen == desired;
        auto* item = new sortitem(right ? QStringLiteral("yes") : QStringLiteral("no"), right);
        if (!right) item->setForeground(QColor(0xc0, 0x20, 0x20));
        return item;
    }
    case column::error: {
        const double e = resultstable::error(r);
        return new sortitem(qt_text(format_real(e, 0, 4)), e);
    }
    case column::inputs: return vector_item(r.inputs, resultsview::shown_inputs);
    case column::desired: return vector_item(r.desired, r.desired.size());
    case column::outputs: return vector_item(r.outputs, r.outputs.size());
    }
    return nullptr;
}

} // namespace

resultsview::resultsview(QWidget* parent)
    : QWidget(parent), summary_(new QLabel(this)), note_(new QLabel(this)),
      onlywrong_(new QCheckBox(QStringLiteral("Only &wrong"), this)),
      table_(new QTableWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(summary_, 1);
    top->addWidget(onlywrong_);
    layout->addLayout(top);
    note_->setWordWrap(true);
    note_->hide();
    layout->addWidget(note_);
    layout->addWidget(table_);
    summary_->setWordWrap(true);
    onlywrong_->setToolTip(QStringLiteral("Shows only the patterns classified wrong"));
    connect(onlywrong_, &QCheckBox::toggled, this, &resultsview::apply_filter);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    // The pattern's own number is a column: row numbers would change with the sort.
    table_->verticalHeader()->hide();
    table_->setWordWrap(false);
    table_->installEventFilter(this);
    // A sort moves the rows, hidden ones too: the filter is laid again.
    connect(table_->model(), &QAbstractItemModel::layoutChanged, this, &resultsview::apply_filter);
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row) { current_row_changed(row); });
    clear_results();
}

void resultsview::clear_results()
{
    results_.clear();
    current_ = -1;
    summary_->setText(QStringLiteral("Results: none yet (Train or Run shows them here)"));
    summary_->setToolTip({});
    table_->setSortingEnabled(false);
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    onlywrong_->setChecked(false);
    onlywrong_->setEnabled(false);
    note_->clear();
    note_->hide();
}

void resultsview::show_note(const QString& text)
{
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

void resultsview::show_results(const QString& title, const resultstable& results,
                               const QString& tip)
{
    clear_results();
    results_ = results;
    const bool desired = results.has_desired();
    const bool classes = results.is_classes();
    const std::vector<column> columns = columns_of(classes, desired);
    QStringList headers;
    for (column c : columns)
        headers << header_of(c);
    const auto& rows = results.rows();
    // The number targets in the table's units, after the network's own columns.
    const std::size_t plain = results_header(results).size();
    const std::vector<std::string> scaled =
        units_ ? scaled_names(results, *units_) : std::vector<std::string>{};
    for (const std::string& name : scaled)
        headers << qt_text(name);
    {
        const QSignalBlocker quiet(table_);
        table_->setColumnCount(static_cast<int>(headers.size()));
        table_->setHorizontalHeaderLabels(headers);
        table_->setRowCount(static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t k = 0; k < columns.size(); ++k)
                table_->setItem(static_cast<int>(i), static_cast<int>(k),
                                make_item(columns[k], results, i));
        for (std::size_t i = 0; i < rows.size() && !scaled.empty(); ++i) {
            const std::vector<std::string> fields = scaled_fields(results, *units_, rows[i]);
            for (std::size_t k = 0; k < scaled.size() && plain + k < fields.size(); ++k) {
                const std::string& text = fields[plain + k];
                double value = 0;
                std::from_chars(text.data(), text.data() + text.size(), value);
                table_->setItem(static_cast<int>(i), static_cast<int>(columns.size() + k),
                                new sortitem(qt_text(text), value));
            }
        }
        for (int row = 0; row < table_->rowCount(); ++row)
            table_->item(row, 0)->setData(pattern_role, row);
        QHeaderView* header = table_->horizontalHeader();
        header->setSortIndicator(0, Qt::AscendingOrder); // file order
        table_->setSortingEnabled(true);
        // The short columns as wide as their texts; the numbers share the rest.
        table_->resizeColumnsToContents();
        for (std::size_t k = 0; k < columns.size(); ++k)
            header->setSectionResizeMode(static_cast<int>(k), is_vector(columns[k])
                                                                  ? QHeaderView::Stretch
                                                                  : QHeaderView::Interactive);
        if (!rows.empty()) table_->setCurrentCell(0, 0);
    }
    onlywrong_->setEnabled(classes && desired);
    if (!rows.empty()) current_row_changed(table_->currentRow());
    QString text = title + QStringLiteral(": ") +
                   qt_text(format_int(static_cast<long long>(rows.size()), 0)) +
                   QStringLiteral(" patterns");
    if (desired && !rows.empty())
        text += QStringLiteral(", the network's summed error %1 (mean squared %2)")
                    .arg(qt_text(format_real(results.summed_error(), 0, 4)),
                         qt_text(format_real(results.mean_squared_error(), 0, 6)));
    if (classes && desired && !rows.empty()) {
        const std::size_t right = results.classified_right();
        text += QStringLiteral(", classified right: %1 of %2 (%3%)")
                    .arg(qt_text(format_int(static_cast<long long>(right), 0)),
                         qt_text(format_int(static_cast<long long>(rows.size()), 0)),
                         qt_text(format_real(100.0 * double(right) / double(rows.size()), 0, 1)));
    }
    summary_->setText(text);
    summary_->setToolTip(tip);
}

int resultsview::pattern_at(int tablerow) const
{
    const QTableWidgetItem* item = tablerow >= 0 ? table_->item(tablerow, 0) : nullptr;
    return item ? item->data(pattern_role).toInt() : -1;
}

void resultsview::current_row_changed(int tablerow)
{
    const int pattern = pattern_at(tablerow);
    if (pattern < 0 || pattern == current_) return;
    current_ = pattern;
    emit pattern_selected(pattern);
}

void resultsview::apply_filter()
{
    const bool wrongonly = onlywrong_->isChecked();
    const auto& rows = results_.rows();
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto i = static_cast<std::size_t>(pattern_at(row));
        const bool right = i < rows.size() && resultstable::chosen_class(rows[i]) ==
                                                  resultstable::desired_class(rows[i]);
        table_->setRowHidden(row, wrongonly && right);
    }
}

void resultsview::select_patterns(const std::vector<int>& rows)
{
    std::map<int, int> tablerow; // pattern -> row of the table as sorted
    for (int row = 0; row < table_->rowCount(); ++row)
        tablerow[pattern_at(row)] = row;
    std::vector<int> chosen;
    for (int pattern : rows)
        if (const auto at = tablerow.find(pattern); at != tablerow.end())
            chosen.push_back(at->second);
    if (std::any_of(chosen.begin(), chosen.end(),
                    [this](int row) { return table_->isRowHidden(row); }))
        onlywrong_->setChecked(false);
    table_->clearSelection();
    if (chosen.empty()) return;
    std::sort(chosen.begin(), chosen.end());
    table_->setCurrentCell(chosen.front(), 0, QItemSelectionModel::NoUpdate);
    QItemSelection selection;
    for (int row : chosen)
        selection.select(table_->model()->index(row, 0),
                         table_->model()->index(row, table_->columnCount() - 1));
    table_->selectionModel()->select(selection, QItemSelectionModel::Select);
    // At the top, so that as many of them as there is room for are in sight.
    table_->scrollToItem(table_->item(chosen.front(), 0), QAbstractItemView::PositionAtTop);
}

QString resultsview::selected_text() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        if (!table_->isRowHidden(index.row())) rows.push_back(index.row());
    if (rows.empty()) return {};
    std::sort(rows.begin(), rows.end());
    // The columns of Export results, one number a cell, after the pattern's
    // own number: a spreadsheet then gets every output in a column of its own.
    const auto line = [](const std::string& first, const std::vector<std::string>& rest) {
        QStringList fields{qt_text(first)};
        for (const std::string& field : rest)
            fields << qt_text(field);
        return fields.join(QLatin1Char('\t'));
    };
    QStringList lines{line("pattern", units_ ? scaled_header(results_, *units_)
                                             : results_header(results_))};
    for (int row : rows) {
        const int pattern = pattern_at(row);
        const resultstable::row& r = results_.rows()[static_cast<std::size_t>(pattern)];
        lines << line(std::to_string(pattern + 1),
                      units_ ? scaled_fields(results_, *units_, r) : results_fields(results_, r));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void resultsview::copy_selection() const
{
    if (const QString text = selected_text(); !text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool resultsview::eventFilter(QObject* watched, QEvent* event)
{
    // The table's own Copy takes one cell; ours takes the selected rows.
    if (watched == table_ &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        if (event->type() == QEvent::KeyPress) copy_selection();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
