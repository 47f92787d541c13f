/*
 * Edits the stop-at-best option through its widgets: the checkbox and spin box start from the
 * option, the spin box is enabled only while the checkbox is ticked, and only accept writes both
 * back.
 */
#include "forms/bestdialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

bestdialog::bestdialog(session::bestoption& option, QWidget* parent)
    : QDialog(parent), option_(option),
      on_(new QCheckBox(QStringLiteral("&Stop at the best check network"), this)),
      patience_(new QSpinBox(this))
{
    setWindowTitle(QStringLiteral("Stop at best check network"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(
        QStringLiteral("With a check file chosen, Train ends once the check error has not "
                       "improved (by more than 0.01%) for the epochs given, and puts back the "
                       "network of the epoch with the lowest check error."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(on_);
    auto* form = new QFormLayout;
    // The range starts at 1, so a stored patience outside 1..most_patience is clamped by the spin
    // box when set below.
    patience_->setRange(1, most_patience);
    patience_->setValue(option.patience);
    patience_->setSuffix(QStringLiteral(" epochs"));
    form->addRow(QStringLiteral("&Epochs without improvement:"), patience_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    on_->setChecked(option.on);
    // Set by hand because the toggled connection is made only after the initial state.
    patience_->setEnabled(option.on);
    connect(on_, &QCheckBox::toggled, patience_, &QWidget::setEnabled);
}

void bestdialog::accept()
{
    option_.on = on_->isChecked();
    option_.patience = patience_->value();
    // Writing before QDialog::accept means the option is already updated when exec returns
    // Accepted.
    QDialog::accept();
}
