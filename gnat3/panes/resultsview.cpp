/*
 * Lays out the summary line, the note, the Only wrong box and a table that shows resultsfilter
 * over resultsmodel, and feeds them each set of results. show_results clears everything, returns
 * the sort to file order, hands the model the shared results with units_, fits the column widths
 * from sample rows and writes the summary. The current row is mapped back through the filter to
 * its pattern before pattern_selected tells it. select_patterns maps patterns to rows as sorted
 * and filtered, and an event filter takes Ctrl+C from the table to copy whole rows. units_ reaches
 * the model only in show_results.
 */
#include "panes/resultsview.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "forms/qtstrings.hpp"
#include "panes/resultsfilter.hpp"
#include "tables/tableanswers.hpp"
#include "textfiles/numformat.hpp"
#include "training/resultscsv.hpp"

resultsview::resultsview(QWidget* parent)
    : QWidget(parent), summary_(new QLabel(this)), note_(new QLabel(this)),
      onlywrong_(new QCheckBox(QStringLiteral("Only &wrong"), this)),
      table_(new QTableView(this)), model_(new resultsmodel(this)),
      shown_(new resultsfilter(model_, this))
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
    // Each toggle goes straight to the filter; the box is enabled only for results with classes
    // and desired outputs.
    connect(onlywrong_, &QCheckBox::toggled, shown_, &resultsfilter::set_only_wrong);
    table_->setModel(shown_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Every row as high as a line of text: none is measured.
    QHeaderView* rows = table_->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    // The pattern's own number is a column: row numbers would change with the sort.
    rows->hide();
    table_->setWordWrap(false);
    table_->setSortingEnabled(true);
    // The table's key events pass through eventFilter first, for Copy.
    table_->installEventFilter(this);
    // Changes of row by key, by click or by setCurrentIndex all come here and are mapped to a
    // pattern.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { current_row_changed(current.row()); });
    // Starts in the empty state, the box unticked and disabled.
    clear_results();
}

const resultstable& resultsview::results() const { return model_->results(); }

void resultsview::clear_results()
{
    // -1 so that the first row of the next results is told even when it is pattern 0 again.
    current_ = -1;
    summary_->setText(QStringLiteral("Results: none yet (Train or Run shows them here)"));
    summary_->setToolTip({});
    // Unticked before the model is cleared, so the next results start unfiltered.
    onlywrong_->setChecked(false);
    onlywrong_->setEnabled(false);
    model_->clear();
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
    // Copies the table once into shared ownership, then takes the shared path.
    show_results(title, std::make_shared<const resultstable>(results), tip);
}

void resultsview::show_results(const QString& title, std::shared_ptr<const resultstable> shared,
                               const QString& tip)
{
    // clear_results sets current_ to -1, so the setCurrentIndex below tells pattern 0.
    clear_results();
    const resultstable& results = *shared;
    {
        // File order, which is the model's own: no sort to make, only the
        // header to mark.
        const QSignalBlocker quiet(table_->horizontalHeader());
        // Signals blocked so that the indicator does not make the view sort by column 0.
        table_->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        // Column -1 returns the proxy to the source's own order.
        shown_->sort(-1);
    }
    // The sort is already undone, so the rows arrive in file order.
    model_->show(std::move(shared), units_);
    // Measured after show(), when the columns and the sample rows exist.
    fit_columns();
    const auto& rows = results.rows();
    const bool desired = results.has_desired();
    const bool classes = results.is_classes();
    // Making row 0 current tells pattern_selected the first pattern shown.
    if (!rows.empty()) table_->setCurrentIndex(shown_->index(0, 0));
    // Only wrong needs a desired class to compare the chosen one with.
    onlywrong_->setEnabled(classes && desired);
    QString text = title + QStringLiteral(": ") +
                   qt_text(format_int(static_cast<long long>(rows.size()), 0)) +
                   QStringLiteral(" patterns");
    if (desired && !rows.empty())
        text += QStringLiteral(", the network's summed error %1 (mean squared %2)")
                    .arg(qt_text(format_real(results.summed_error(), 0, 4)),
                         qt_text(format_real(results.mean_squared_error(), 0, 6)));
    // With 87 of 120 right, the share is 100 × 87 / 120 = 72.5.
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

void resultsview::fit_columns()
{
    QHeaderView* header = table_->horizontalHeader();
    const std::vector<int> sample = model_->sample_rows();
    // Built from the table, so that the delegate measures each text in the table's own font and
    // style.
    QStyleOptionViewItem option;
    option.initFrom(table_);
    option.widget = table_;
    option.font = table_->font();
    option.fontMetrics = table_->fontMetrics();
    // As QTableView measures a cell: the delegate's width and the grid's line.
    const int grid = table_->showGrid() ? 1 : 0;
    // Measures the model's rows directly: sample rows are source rows, and widths do not depend on
    // the sort or the filter.
    for (int col = 0; col < model_->columnCount(); ++col) {
        if (model_->is_vector(col)) {
            // The vector columns split the width that is left between them.
            header->setSectionResizeMode(col, QHeaderView::Stretch);
            continue;
        }
        header->setSectionResizeMode(col, QHeaderView::Interactive);
        // Starts from the header's own width, so a short column still fits its title.
        int width = header->sectionSizeHint(col);
        QAbstractItemDelegate* delegate = table_->itemDelegateForColumn(col);
        if (!delegate) delegate = table_->itemDelegate();
        for (int row : sample)
            width = std::max(width,
                             delegate->sizeHint(option, model_->index(row, col)).width() + grid);
        // Interactive, so the user can still drag the column wider or narrower.
        header->resizeSection(col, width);
    }
}

void resultsview::current_row_changed(int tablerow)
{
    const int pattern = shown_->pattern_at(tablerow);
    // Rows that map to no pattern, and a sort that keeps the same pattern current, tell nothing.
    if (pattern < 0 || pattern == current_) return;
    current_ = pattern;
    emit pattern_selected(pattern);
}

void resultsview::select_patterns(const std::vector<int>& rows)
{
    // Unticked first, otherwise a wanted pattern classified right would have no row to select.
    if (std::any_of(rows.begin(), rows.end(), [this](int pattern) {
            return pattern >= 0 && pattern < model_->rowCount() && shown_->row_of(pattern) < 0;
        }))
        onlywrong_->setChecked(false);
    std::vector<int> chosen; // rows of the table as sorted
    for (int pattern : rows)
        if (const int row = shown_->row_of(pattern); row >= 0) chosen.push_back(row);
    table_->clearSelection();
    if (chosen.empty()) return;
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // NoUpdate moves the current row without selecting it; this still tells pattern_selected the
    // first chosen pattern.
    table_->selectionModel()->setCurrentIndex(shown_->index(chosen.front(), 0),
                                              QItemSelectionModel::NoUpdate);
    // Runs of neighbouring rows as one range each: a class's patterns sorted
    // together are then one.
    QItemSelection selection;
    const int last = shown_->columnCount() - 1;
    // Rows 3, 4, 5 and 9 make two ranges: 3 to 5 and 9 to 9.
    for (std::size_t k = 0; k < chosen.size();) {
        std::size_t end = k + 1;
        while (end < chosen.size() && chosen[end] == chosen[end - 1] + 1)
            ++end;
        selection.select(shown_->index(chosen[k], 0), shown_->index(chosen[end - 1], last));
        k = end;
    }
    // Select adds to the selection cleared above.
    table_->selectionModel()->select(selection, QItemSelectionModel::Select);
    // At the top, so that as many of them as there is room for are in sight.
    table_->scrollTo(shown_->index(chosen.front(), 0), QAbstractItemView::PositionAtTop);
}

QString resultsview::selected_text() const
{
    std::vector<int> rows;
    // Rows whose every column is selected, as shown; sorted below so the text follows the order on
    // screen.
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty()) return {};
    std::sort(rows.begin(), rows.end());
    const resultstable& results = model_->results();
    // The columns of Export results, one number a cell, after the pattern's
    // own number: a spreadsheet then gets every output in a column of its own.
    const auto line = [](const std::string& first, const std::vector<std::string>& rest) {
        QStringList fields{qt_text(first)};
        for (const std::string& field : rest)
            fields << qt_text(field);
        return fields.join(QLatin1Char('\t'));
    };
    QStringList lines{line("pattern", units_ ? scaled_header(results, *units_)
                                             : results_header(results))};
    for (int row : rows) {
        // Each row shown is mapped back to its pattern, which gives both the row of the table and
        // the number written.
        const int pattern = shown_->pattern_at(row);
        const resultstable::row& r = results.rows()[static_cast<std::size_t>(pattern)];
        lines << line(std::to_string(pattern + 1),
                      units_ ? scaled_fields(results, *units_, r) : results_fields(results, r));
    }
    // Tab between fields and a newline after each line, the last included.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void resultsview::copy_selection() const
{
    // With nothing selected the clipboard keeps what it had.
    if (const QString text = selected_text(); !text.isEmpty())
        QApplication::clipboard()->setText(text);
}

bool resultsview::eventFilter(QObject* watched, QEvent* event)
{
    // The table's own Copy takes one cell; ours takes the selected rows.
    if (watched == table_ &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Accepting ShortcutOverride sends the keys to the table as a KeyPress rather than to a
        // shortcut; the copy runs once, on the KeyPress.
        event->accept();
        if (event->type() == QEvent::KeyPress) copy_selection();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
