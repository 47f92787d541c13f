#pragma once

#include <QWidget>

#include "resultstable.hpp"

class QLabel;
class QTableWidget;

// The results of the last Train or Run, one row per pattern: inputs
// (shortened when there are many), desired outputs where the file has them,
// the network's outputs and their error, and for one-of-N outputs the class
// chosen and the share classified right. Read-only; the log is the record.
class resultsview : public QWidget {
    Q_OBJECT
public:
    static constexpr int shown_inputs = 6; // more are shortened to these and a count

    explicit resultsview(QWidget* parent = nullptr);

    void show_results(const QString& title, const resultstable& results);
    void clear_results();

    const QLabel* summary() const { return summary_; }
    const QTableWidget* table() const { return table_; }

    QSize sizeHint() const override { return {720, 220}; }

signals:
    void pattern_selected(int row);

private:
    QLabel* summary_;
    QTableWidget* table_;
};
