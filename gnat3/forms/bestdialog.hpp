#pragma once

#include <QDialog>

#include "session/session.hpp"
#include "training/newnetwork.hpp"

class QCheckBox;
class QSpinBox;

// Parameters > Stop at best check network...: whether training with a
// check file ends once the check error has not improved for a number of
// epochs, putting back the network of the epoch with the lowest one. OK
// writes the choice into the option; Cancel leaves it.
class bestdialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int most_patience = ::most_patience;

    bestdialog(session::bestoption& option, QWidget* parent);

    QCheckBox* switch_box() const { return on_; }
    QSpinBox* patience_box() const { return patience_; }

    void accept() override;

private:
    session::bestoption& option_;
    QCheckBox* on_;
    QSpinBox* patience_;
};
