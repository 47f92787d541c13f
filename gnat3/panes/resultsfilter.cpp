/*
 * Sits between resultsmodel and the table view, sorting by the model's sort_role and dropping rows
 * for which resultsmodel::is_right holds. pattern_at and row_of map between rows as shown and
 * patterns in file order.
 */
#include "panes/resultsfilter.hpp"

#include "panes/resultsmodel.hpp"

resultsfilter::resultsfilter(resultsmodel* results, QObject* parent)
    : QSortFilterProxyModel(parent), results_(results)
{
    setSourceModel(results);
    setSortRole(resultsmodel::sort_role);
}

void resultsfilter::set_only_wrong(bool on)
{
    if (on == onlywrong_) return;
    onlywrong_ = on;
    // Asks filterAcceptsRow again for every pattern.
    invalidateRowsFilter();
}

int resultsfilter::pattern_at(int row) const
{
    if (row < 0 || row >= rowCount()) return -1;
    return mapToSource(index(row, 0)).row();
}

int resultsfilter::row_of(int pattern) const
{
    if (pattern < 0 || pattern >= results_->rowCount() || results_->columnCount() == 0) return -1;
    return mapFromSource(results_->index(pattern, 0)).row();
}

bool resultsfilter::filterAcceptsRow(int row, const QModelIndex&) const
{
    return !onlywrong_ || !results_->is_right(row);
}
