/*
 * Builds a narrow group box with one column: the check file's name, Open and Close, four figures
 * and the stop-at-best setting. Open and Close act only by passing command numbers to the issue
 * callback. The owner feeds state back through the show_ and set_running calls, and figure_text
 * and stop_text read the shown texts back.
 */
#include "panes/checkpanel.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <array>
#include <cmath>

#include "forms/ids.hpp"
#include "forms/qtstrings.hpp"
#include "textfiles/numformat.hpp"

namespace {

// Names follow the order of the figure enum, so figure_names[k] heads values_[k]; figure_count
// fixes the array's size.
constexpr std::array<const char*, checkpanel::figure_count> figure_names = {
    "Mean squared error", "Check error", "Check mean squared", "Check right"};

// A NaN figure shows as empty text rather than a number.
QString shown(double x, int decimals)
{
    return std::isnan(x) ? QString() : qt_text(format_real(x, 0, decimals));
}

} // namespace

checkpanel::checkpanel(std::function<void(int)> issue, QWidget* parent)
    : QGroupBox(QStringLiteral("Check file"), parent), file_(new QLineEdit(this)),
      open_(new QToolButton(this)), close_(new QToolButton(this)), stop_(new QLabel(this))
{
    setObjectName(QStringLiteral("checkpanel"));
    // Narrow, so that the panes beside it keep their room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Tool buttons: push buttons are wider than a narrow panel has room for.
    open_->setText(QStringLiteral("Open"));
    close_->setText(QStringLiteral("Close"));
    file_->setReadOnly(true);
    // Wide enough for a short file name; a longer name is cut by the field and shown whole in its
    // tip.
    file_->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("check file.dat")));
    file_->setFocusPolicy(Qt::NoFocus);
    tip_ = QStringLiteral(
        "Patterns the network does not learn from: after every epoch of Train it is run over "
        "them, and their error is drawn beside the training error");
    // Each figure's name over its value, so that the panel stays narrow.
    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    column->addWidget(file_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(close_);
    column->addLayout(buttons);
    for (int k = 0; k < figure_count; ++k) {
        column->addSpacing(4);
        column->addWidget(
            new QLabel(QString::fromLatin1(figure_names[static_cast<std::size_t>(k)]), this));
        values_[k] = new QLabel(this);
        values_[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        column->addWidget(values_[k]);
    }
    column->addSpacing(4);
    stop_->setWordWrap(true);
    column->addWidget(stop_);
    column->addStretch(1);
    connect(open_, &QToolButton::clicked, this, [issue] { issue(ownitem_id::check_file); });
    connect(close_, &QToolButton::clicked, this, [issue] { issue(ownitem_id::check_close); });
    // Starts with stop-at-best off and no file, which disables Close and puts the general tip on
    // the field.
    show_stop_at_best(false, 0);
    show_file(QString());
}

void checkpanel::show_file(const QString& name)
{
    // The file's name; the whole path, which the narrow field would cut, in
    // its tip.
    file_->setText(QFileInfo(name).fileName());
    file_->setToolTip(name.isEmpty() ? tip_ : name);
    // Close is only offered while a file is shown.
    close_->setEnabled(!name.isEmpty());
}

void checkpanel::show_figures(const errorcurve::point& latest)
{
    // Epoch 0 means no epoch has finished, so every figure is blanked, not only the NaN ones.
    const bool any = latest.epoch > 0;
    values_[train_mse]->setText(any ? shown(latest.mse, 6) : QString());
    values_[check_error]->setText(any ? shown(latest.checkerror, 4) : QString());
    values_[check_mse]->setText(any ? shown(latest.checkmse, 6) : QString());
    // checkright is a share: it is multiplied by 100 and followed by a percent sign; NaN leaves
    // the label blank.
    values_[check_right]->setText(any && !std::isnan(latest.checkright)
                                      ? shown(100.0 * latest.checkright, 1) + QLatin1Char('%')
                                      : QString());
}

void checkpanel::show_stop_at_best(bool on, int patience)
{
    stop_->setText(on ? QStringLiteral("Stops at the best after %1 epochs without a lower "
                                       "check error")
                            .arg(patience)
                      : QStringLiteral("Stop at best: off"));
}

void checkpanel::set_running(bool running)
{
    open_->setEnabled(!running);
    // Once a run ends, Close comes back only if the field still shows a file name.
    close_->setEnabled(!running && !file_->text().isEmpty());
}

// row takes a figure enum value, train_mse to check_right.
QString checkpanel::figure_text(int row) const { return values_[row]->text(); }

QString checkpanel::stop_text() const { return stop_->text(); }
