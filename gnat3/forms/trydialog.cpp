/*
 * Shows a dialog that passes one typed row to a caller-supplied answerer and lays out the
 * resulting tryanswer as text. try_row runs from the Try button and from Return in the edit. An
 * error text replaces everything else; otherwise the class, the named answers, the outputs and the
 * inputs follow one per line. show_answer resizes the dialog after each answer, so a long answer
 * is never clipped.
 */
#include "forms/trydialog.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/qtstrings.hpp"
#include "textfiles/numformat.hpp"

namespace {

// Joins the values with single spaces, each one written by format_real(x, 0, 4). An empty vector
// gives an empty string.
QString numbers(const std::vector<double>& values)
{
    QStringList parts;
    for (const double x : values)
        parts << qt_text(format_real(x, 0, 4));
    return parts.join(QLatin1Char(' '));
}

} // namespace

trydialog::trydialog(answerer answer, const QString& prompt, QWidget* parent)
    : QDialog(parent), answerer_(std::move(answer)), row_(new QLineEdit(this)),
      try_(new QPushButton(QStringLiteral("&Try"), this)), answer_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Try an input"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(prompt, this);
    label->setWordWrap(true);
    label->setBuddy(row_);
    layout->addWidget(label);
    layout->addWidget(row_);
    row_->setToolTip(QStringLiteral("Fields separated by commas, semicolons or tabs"));
    layout->addWidget(try_);
    answer_->setWordWrap(true);
    answer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(answer_);
    // Room for a row of a table in sight, and the wrapped texts' full height:
    // the dialog grows with the answer instead of cutting it.
    row_->setMinimumWidth(fontMetrics().averageCharWidth() * 64);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    try_->setDefault(true);
    connect(try_, &QPushButton::clicked, this, &trydialog::try_row);
    connect(row_, &QLineEdit::returnPressed, this, &trydialog::try_row);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void trydialog::try_row()
{
    const tryanswer a = answerer_(row_->text().toStdString());
    if (!a.error.empty()) {
        // The toolkit's reasons run on inside sentences; here one stands alone.
        QString why = qt_text(a.error);
        // Capitalises only the first character, so "bad field" becomes "Bad field". The guard
        // avoids indexing an empty string.
        if (!why.isEmpty()) why[0] = why[0].toUpper();
        show_answer(why);
        return;
    }
    QStringList lines;
    if (!a.chosen.empty()) lines << QStringLiteral("Class: %1").arg(qt_text(a.chosen));
    // A class target alone would only say the class again.
    const bool class_alone = !a.chosen.empty() && a.answers.size() == 1 && a.answers[0] == a.chosen;
    // Names and answers are paired by index, and the loop stops at the end of the shorter list.
    for (std::size_t k = 0; !class_alone && k < a.names.size() && k < a.answers.size(); ++k)
        lines << QStringLiteral("%1: %2").arg(qt_text(a.names[k]), qt_text(a.answers[k]));
    lines << QStringLiteral("Outputs: %1").arg(numbers(a.outputs));
    lines << QStringLiteral("Inputs as the network takes them: %1").arg(numbers(a.inputs));
    show_answer(lines.join(QLatin1Char('\n')));
}

void trydialog::show_answer(const QString& text)
{
    answer_->setText(text);
    adjustSize();
}
