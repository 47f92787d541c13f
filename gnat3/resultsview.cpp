/*
 * Shows results as a summary line over a read-only table, one row per pattern. Its columns depend
 * on whether the results have desired outputs and one-of-N classes. Choosing a row emits
 * pattern_selected. Showing results announces row 0, so a listener shows a pattern without a
 * click.
 */
#include "resultsview.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "qtstrings.hpp"
#include "textfiles/numformat.hpp"

namespace {

// At most shown values, then a count: with shown 6 and 8 values, six numbers are followed by "… (8
// in all)".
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

} // namespace

resultsview::resultsview(QWidget* parent)
    : QWidget(parent), summary_(new QLabel(this)), table_(new QTableWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(summary_);
    layout->addWidget(table_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are kept to one line of text plus 4 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Starts in the same state as after a clear: the "none yet" summary and no rows or columns.
    clear_results();
    // The first argument is the new current row, which is -1 when no cell is current, as after a
    // clear; that row is not emitted.
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0) emit pattern_selected(row);
    });
}

void resultsview::clear_results()
{
    summary_->setText(QStringLiteral("Results: none yet (Train or Run shows them here)"));
    // Clears headers as well as items, so the rows and columns can be rebuilt from zero.
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
}

void resultsview::show_results(const QString& title, const resultstable& results)
{
    const bool desired = results.has_desired();
    const bool classes = results.is_classes();
    // The column order is Inputs, Desired, Outputs, Error, Class, Right. With classes but no
    // desired outputs, this gives just Inputs, Outputs, Class.
    QStringList headers = {QStringLiteral("Inputs")};
    if (desired) headers << QStringLiteral("Desired");
    headers << QStringLiteral("Outputs");
    if (desired) headers << QStringLiteral("Error");
    if (classes) headers << QStringLiteral("Class");
    if (classes && desired) headers << QStringLiteral("Right");
    table_->clear();
    table_->setColumnCount(static_cast<int>(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    const auto& rows = results.rows();
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const resultstable::row& r = rows[i];
        int col = 0;
        // Each put fills the next column, so the conditions below must match those that built the
        // headers.
        const auto put = [&](const QString& text) {
            table_->setItem(static_cast<int>(i), col++, new QTableWidgetItem(text));
        };
        // Only the inputs are shortened; desired and actual outputs are shown in full.
        put(numbers(r.inputs, shown_inputs));
        if (desired) put(numbers(r.desired, r.desired.size()));
        put(numbers(r.outputs, r.outputs.size()));
        if (desired) put(qt_text(format_real(resultstable::error(r), 0, 4)));
        if (classes) put(qt_text(format_int(resultstable::chosen_class(r), 0)));
        if (classes && desired)
            put(resultstable::chosen_class(r) == resultstable::desired_class(r)
                    ? QStringLiteral("yes")
                    : QStringLiteral("no"));
    }
    // Sized after filling, so the widths fit the contents.
    table_->resizeColumnsToContents();
    QString text = title + QStringLiteral(": ") +
                   qt_text(format_int(static_cast<long long>(rows.size()), 0)) +
                   QStringLiteral(" patterns");
    // The share is shown only when there are rows, which keeps the division from being by zero; 45
    // right of 50 gives 90%.
    if (classes && desired && !rows.empty()) {
        const std::size_t right = results.classified_right();
        text += QStringLiteral(", classified right: %1 of %2 (%3%)")
                    .arg(qt_text(format_int(static_cast<long long>(right), 0)),
                         qt_text(format_int(static_cast<long long>(rows.size()), 0)),
                         qt_text(format_real(100.0 * double(right) / double(rows.size()), 0, 1)));
    }
    summary_->setText(text);
    // Announced directly, so the first pattern is shown without waiting for a change of the
    // current cell.
    if (!rows.empty()) emit pattern_selected(0);
}
