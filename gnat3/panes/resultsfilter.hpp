#pragma once

#include <QSortFilterProxyModel>

class resultsmodel;

// The results as the pane shows them: sorted by the number each cell holds
// (10 after 9), and, with "Only wrong", without the patterns classified
// right. Rows are left out by the filter rather than hidden in the view,
// so that ticking it costs one pass over the patterns, not one per row.
class resultsfilter : public QSortFilterProxyModel {
public:
    explicit resultsfilter(resultsmodel* results, QObject* parent = nullptr);

    void set_only_wrong(bool on);
    bool only_wrong() const { return onlywrong_; }

    // The 0-based pattern of a row as shown; -1 for none.
    int pattern_at(int row) const;
    // The row where a pattern is shown; -1 where it is left out or unknown.
    int row_of(int pattern) const;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    resultsmodel* results_;
    bool onlywrong_ = false;
};
