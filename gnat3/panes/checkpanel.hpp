#pragma once

#include <QGroupBox>
#include <functional>

#include "training/errorcurve.hpp"

class QLabel;
class QLineEdit;
class QToolButton;

// Beside the template's area: the check file with its Open and Close, the
// mean squared error of the running epoch, the check file's figures and
// whether training stops at the best check network.
class checkpanel : public QGroupBox {
    Q_OBJECT
public:
    // issue runs a command number (Open and Close are commands).
    checkpanel(std::function<void(int)> issue, QWidget* parent);

    void show_file(const QString& name);
    // The latest epoch's figures (epoch 0: none yet).
    void show_figures(const errorcurve::point& latest);
    void show_stop_at_best(bool on, int patience);
    // During a run the file cannot change.
    void set_running(bool running);

    const QLineEdit* file_field() const { return file_; }
    QString figure_text(int row) const;
    QString stop_text() const;

    enum figure { train_mse, check_error, check_mse, check_right, figure_count };

private:
    QLineEdit* file_;
    QToolButton* open_;
    QToolButton* close_;
    QLabel* values_[figure_count];
    QLabel* stop_;
    QString tip_; // the field's tip while no file is chosen
};
