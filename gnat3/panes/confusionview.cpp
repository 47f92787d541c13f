/*
 * Stacks a wrapping note over a read-only grid backed by confusionmodel. show_table hands the
 * table to the model. It then either hides the grid and writes why the table is empty, or puts the
 * overall right count in the note and sizes the columns to their contents. A click on a cell is
 * turned into the result rows behind it and sent out as patterns_chosen.
 */
#include "panes/confusionview.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "forms/qtstrings.hpp"
#include "panes/confusionmodel.hpp"
#include "textfiles/numformat.hpp"

confusionview::confusionview(QWidget* parent)
    : QWidget(parent), note_(new QLabel(this)), grid_(new QTableView(this)),
      model_(new confusionmodel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(note_);
    layout->addWidget(grid_, 1);
    note_->setWordWrap(true);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep a fixed height of a line plus 4 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    connect(grid_, &QTableView::clicked, this, &confusionview::cell_clicked);
    // An empty table at the start, so the note says why before anything is shown.
    show_table(confusiontable());
}

const confusiontable& confusionview::shown() const { return model_->shown(); }

void confusionview::show_table(const confusiontable& table)
{
    model_->show(table);
    const int n = table.classes();
    grid_->setVisible(n > 0);
    if (n == 0) {
        note_->setText(qt_text(table.why_empty()));
        return;
    }
    const auto percent = [](double share) {
        return qt_text(format_real(100.0 * share, 0, 1)) + '%';
    };
    note_->setText(QStringLiteral("Desired class in rows, chosen class in columns; classified "
                                  "right: %1 of %2 (%3). Click a count for its patterns.")
                       .arg(qt_text(format_int(table.right(), 0)),
                            qt_text(format_int(table.total(), 0)),
                            percent(table.share_right())));
    // A class per row and column: few enough to measure every cell.
    grid_->resizeColumnsToContents();
}

void confusionview::cell_clicked(const QModelIndex& index)
{
    const confusiontable& table = model_->shown();
    const int d = index.row() + 1;
    const int n = table.classes();
    const int col = index.column();
    if (!index.isValid() || d < 1 || d > n || col < 0 || col > n) return;
    // The last column (col == n) is the share, so a click there gives all rows of class d. Any
    // other column gives the rows desired d and chosen col + 1, since classes are 1-based.
    const std::vector<int> rows = col == n ? table.rows_of_class(d) : table.rows(d, col + 1);
    // A cell with no patterns emits nothing.
    if (!rows.empty()) emit patterns_chosen(rows);
}
