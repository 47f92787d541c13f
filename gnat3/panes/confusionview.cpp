#include "panes/confusionview.hpp"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "forms/qtstrings.hpp"
#include "textfiles/numformat.hpp"

namespace {

QString percent(double share) { return qt_text(format_real(100.0 * share, 0, 1)) + '%'; }

} // namespace

confusionview::confusionview(QWidget* parent)
    : QWidget(parent), note_(new QLabel(this)), grid_(new QTableWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(note_);
    layout->addWidget(grid_, 1);
    note_->setWordWrap(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    connect(grid_, &QTableWidget::cellClicked, this, &confusionview::cell_clicked);
    show_table(confusiontable());
}

void confusionview::show_table(const confusiontable& table)
{
    table_ = table;
    grid_->clear();
    const int n = table.classes();
    grid_->setRowCount(n);
    grid_->setColumnCount(n == 0 ? 0 : n + 1);
    grid_->setVisible(n > 0);
    if (n == 0) {
        note_->setText(qt_text(table.why_empty()));
        return;
    }
    note_->setText(QStringLiteral("Desired class in rows, chosen class in columns; classified "
                                  "right: %1 of %2 (%3). Click a count for its patterns.")
                       .arg(qt_text(format_int(table.right(), 0)),
                            qt_text(format_int(table.total(), 0)),
                            percent(table.share_right())));
    QStringList labels;
    for (const std::string& label : table.labels())
        labels << qt_text(label);
    grid_->setVerticalHeaderLabels(labels);
    grid_->setHorizontalHeaderLabels(labels << QStringLiteral("Right"));
    for (int d = 1; d <= n; ++d) {
        for (int c = 1; c <= n; ++c) {
            auto* item = new QTableWidgetItem(qt_text(format_int(table.count(d, c), 0)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The diagonal is what was classified right; the rest stands out
            // where it is not empty.
            QFont font = item->font();
            font.setBold(d == c);
            item->setFont(font);
            if (d != c && table.count(d, c) > 0) item->setForeground(QColor(0xc0, 0x20, 0x20));
            grid_->setItem(d - 1, c - 1, item);
        }
        auto* share = new QTableWidgetItem(table.patterns_of_class(d) > 0
                                               ? percent(table.share_right(d))
                                               : QStringLiteral("-"));
        share->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        share->setToolTip(QStringLiteral("%1 of %2 patterns of this class chosen right")
                              .arg(table.count(d, d))
                              .arg(table.patterns_of_class(d)));
        grid_->setItem(d - 1, n, share);
    }
    grid_->resizeColumnsToContents();
}

void confusionview::cell_clicked(int row, int col)
{
    const int d = row + 1;
    const int n = table_.classes();
    if (d < 1 || d > n || col < 0 || col > n) return;
    const std::vector<int> rows = col == n ? table_.rows_of_class(d) : table_.rows(d, col + 1);
    if (!rows.empty()) emit patterns_chosen(rows);
}
