/*
 * Writes the main window's template figures into controls found by id through form_.
 * show_layer_counts splits the network's layer sizes into input, hidden and output counts.
 * show_parameters fills the parameter fields. show_progress is show_pattern followed by
 * show_run_error, and clear_progress empties both fields again.
 */
#include "window/windowfigures.hpp"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <span>
#include <string>
#include <vector>
#include <utility>

#include "backprop/feedforward.hpp"
#include "forms/dialogform.hpp"
#include "forms/ids.hpp"
#include "forms/qtstrings.hpp"
#include "forms/rangeedit.hpp"
#include "training/newnetwork.hpp"
#include "session/layertransfers.hpp"
#include "textfiles/numformat.hpp"

namespace {

// A real as the parameter displays show it: 6:3, cut to 6 characters.
QString display_real(double x) { return qt_text(format_real(x, 6, 3).substr(0, 6)); }

} // namespace

void windowfigures::show_layer_counts(const feedforward* net) const
{
    // Without a network, sizes is empty. The net checks below keep front() and back() from ever
    // being called on it.
    const std::vector<std::int16_t> sizes = net ? network_sizes(*net) : std::vector<std::int16_t>{};
    // Hidden sizes are all but the first and last. For example, {4, 64, 32, 16, 2} gives {64, 32,
    // 16}. Two or fewer sizes mean no hidden layer, and an empty span.
    const std::span<const std::int16_t> hidden =
        sizes.size() > 2 ? std::span(sizes).subspan(1, sizes.size() - 2) : std::span<const std::int16_t>{};
    // Several hidden layers go through sizes_text, a single one shows its own count, and none
    // shows 0.
    const std::array<std::pair<int, std::string>, 3> counts = {
        {{allin_id::in_count, format_int(net ? sizes.front() : 0, 0)},
         {allin_id::hidden_count, hidden.size() > 1 ? sizes_text(hidden)
                                                    : format_int(hidden.empty() ? 0 : hidden[0], 0)},
         {allin_id::out_count, format_int(net ? sizes.back() : 0, 0)}}};
    for (const auto& [id, text] : counts)
        form_.control<QLabel>(id)->setText(qt_text(text));
    // A list too long for its place gives the number of layers; the title
    // names the whole shape.
    auto* shown = form_.control<QLabel>(allin_id::hidden_count);
    // Measured after the text is set, against the label's current width. So a list wider than the
    // label, for instance one of 3 layers, becomes "3 layers".
    if (shown->fontMetrics().horizontalAdvance(shown->text()) > shown->width())
        shown->setText(QStringLiteral("%1 layers").arg(hidden.size()));
}

void windowfigures::show_parameters(const trainparams& p) const
{
    // The learn rate and the momentum each fill two fields, and the epoch size always reads
    // "None".
    const std::array<std::pair<int, QString>, 7> shown = {{
        {allin_id::learn_rate, display_real(p.learnrate)},
        {allin_id::progress_rate, display_real(p.learnrate)},
        {allin_id::momentum, display_real(p.momentum)},
        {allin_id::progress_momentum, display_real(p.momentum)},
        {allin_id::epoch_size, QStringLiteral("None")},
        {allin_id::max_error, display_real(p.maxerror)},
        {allin_id::max_iterations, qt_text(format_int(p.maxiterations, 0))},
    }};
    for (const auto& [id, text] : shown)
        form_.control<QLineEdit>(id)->setText(text);
}

void windowfigures::show_progress(std::int32_t epoch, double error) const
{
    show_pattern(epoch);
    show_run_error(error);
}

void windowfigures::show_pattern(std::int32_t pattern) const
{
    // transferfield is given the address of the by-value copy, and the set direction writes that
    // number into the field.
    form_.control<intrangeedit>(allin_id::epoch_count)
        ->transferfield(&pattern, transferdirection::set);
}

void windowfigures::show_run_error(std::optional<double> error) const
{
    // An empty optional clears the field's text instead of writing a number.
    if (error)
        form_.control<realrangeedit>(allin_id::current_error)
            ->transferfield(&*error, transferdirection::set);
    else
        form_.control<QLineEdit>(allin_id::current_error)->clear();
}

void windowfigures::clear_progress() const
{
    // The epoch field is cleared directly as text; the error goes through show_run_error's empty
    // path.
    form_.control<QLineEdit>(allin_id::epoch_count)->clear();
    show_run_error(std::nullopt);
}
