#pragma once

#include <QWidget>
#include <vector>

#include "training/confusiontable.hpp"

class QLabel;
class QModelIndex;
class QTableView;
class confusionmodel;

// The confusion table of the last Train or Run: desired classes in rows,
// chosen classes in columns, the share classified right per class in the
// last column and overall above the table. A click on a count asks for its
// patterns (a click on a share, for the whole class's); without classes the
// pane says why it is empty.
class confusionview : public QWidget {
    Q_OBJECT
public:
    explicit confusionview(QWidget* parent = nullptr);

    void show_table(const confusiontable& table);
    const confusiontable& shown() const;

    const QLabel* note() const { return note_; }
    QTableView* grid() const { return grid_; }

    QSize sizeHint() const override { return {420, 220}; }

signals:
    // The 0-based result rows of the cell the user clicked.
    void patterns_chosen(const std::vector<int>& rows);

private:
    void cell_clicked(const QModelIndex& index);

    QLabel* note_;
    QTableView* grid_;
    confusionmodel* model_;
};
