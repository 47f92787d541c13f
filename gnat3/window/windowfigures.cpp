#include "window/windowfigures.hpp"

#include <QLabel>
#include <QLineEdit>
#include <array>
#include <utility>

#include "backprop/backpropnet.hpp"
#include "forms/dialogform.hpp"
#include "forms/ids.hpp"
#include "forms/qtstrings.hpp"
#include "forms/rangeedit.hpp"
#include "textfiles/numformat.hpp"

namespace {

// A real as the parameter displays show it: 6:3, cut to 6 characters.
QString display_real(double x) { return qt_text(format_real(x, 6, 3).substr(0, 6)); }

} // namespace

void windowfigures::show_layer_counts(const backpropnet* net) const
{
    const std::array<std::pair<int, const neuronfield*>, 3> counts = {
        {{allin_id::in_count, net ? net->infield : nullptr},
         {allin_id::hidden_count, net ? net->hiddenfield : nullptr},
         {allin_id::out_count, net ? net->outfield : nullptr}}};
    for (const auto& [id, field] : counts) {
        const long long n = field ? field->count() : 0;
        form_.control<QLabel>(id)->setText(qt_text(format_int(n, 0)));
    }
}

void windowfigures::show_parameters(const trainparams& p) const
{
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
    form_.control<intrangeedit>(allin_id::epoch_count)
        ->transferfield(&pattern, transferdirection::set);
}

void windowfigures::show_run_error(std::optional<double> error) const
{
    if (error)
        form_.control<realrangeedit>(allin_id::current_error)
            ->transferfield(&*error, transferdirection::set);
    else
        form_.control<QLineEdit>(allin_id::current_error)->clear();
}

void windowfigures::clear_progress() const
{
    form_.control<QLineEdit>(allin_id::epoch_count)->clear();
    show_run_error(std::nullopt);
}
