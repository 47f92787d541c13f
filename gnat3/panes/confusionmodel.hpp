#pragma once

#include <QAbstractTableModel>

#include "training/confusiontable.hpp"

// The confusion pane's grid: desired classes in rows, chosen classes in
// columns, each cell its count (the diagonal bold, the rest red where not
// empty), and a last column "Right" with the share of the row's class
// chosen right; headers are the class labels. Texts are made when a view
// asks for them.
class confusionmodel : public QAbstractTableModel {
public:
    explicit confusionmodel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void show(const confusiontable& table);
    const confusiontable& shown() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    confusiontable table_;
};
