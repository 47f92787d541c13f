/*
 * Builds the main window's parameter dialogs over their records' bytes. Each rangefield table is
 * used twice. range_fields turns it into the factory the dialog calls as it makes its edits, so
 * the listed ids become range-checked edits. add_range_fields, run on the built dialog, then names
 * those edits, gives them tooltips and registers them before setup_fields. The transfer dialog has
 * no range fields: it registers check controls, and its "More..." button closes it with
 * transfer_id::more. run_param_dialog builds and runs a dialog, turning a failed allocation into
 * result 0.
 */
#include "forms/paramdialogs.hpp"

#include <QAbstractButton>
#include <new>

#include "forms/ids.hpp"
#include "forms/prompts.hpp"
#include "forms/rangeedit.hpp"
#include "training/newnetwork.hpp"

namespace {

// One range-checked field of a dialog, with its name and its tooltip's
// range and unit (after "name: ").
struct rangefield {
    int id;
    bool real;
    int n; // characters that can be typed
    double lower, upper;
    const char* name;
    const char* tip;
    bool list = false; // a list of such numbers (New's hidden layers)
};

// Edits of the listed ids become range-checked fields; others stay plain.
template <std::size_t N>
dialogform::editfactory range_fields(const std::array<rangefield, N>& fields)
{
    // The lambda holds its own copy of the array, so the factory stays usable after the call. The
    // first entry with the control's id decides the edit type, real before list, and integer kinds
    // get their double bounds converted to int32.
    return [fields](const controlentry& entry, QWidget* parent) -> QLineEdit* {
        for (const rangefield& f : fields) {
            if (f.id != entry.id) continue;
            if (f.real) return new realrangeedit(parent, f.id, f.n, f.lower, f.upper);
            if (f.list)
                return new hiddenlistedit(parent, f.id, f.n, static_cast<std::int32_t>(f.lower),
                                          static_cast<std::int32_t>(f.upper));
            return new intrangeedit(parent, f.id, f.n, static_cast<std::int32_t>(f.lower),
                                    static_cast<std::int32_t>(f.upper));
        }
        return nullptr;
    };
}

// Needs the edits the factory already built: control<rangeedit> finds each one by id. The tooltip
// joins name and tip, giving for example "Learning rate: 0 to 100, the factor of each weight
// step".
template <std::size_t N>
void add_range_fields(recorddialog& d, const std::array<rangefield, N>& fields)
{
    for (const rangefield& f : fields) {
        auto* edit = d.control<rangeedit>(f.id);
        edit->set_field_name(QString::fromLatin1(f.name));
        edit->setToolTip(
            QStringLiteral("%1: %2").arg(QString::fromLatin1(f.name), QString::fromLatin1(f.tip)));
        d.addfield(*edit);
    }
    d.setup_fields();
}

// The ranges in the tooltips are those of the fields beside them; the tests
// hold the two together.
constexpr std::array<rangefield, 3> netspecfields = {{
    {netspec_id::in_count, false, 3, 1, most_layer_neurons, "Input layer",
     "1 to 999 neurons, one per input of a pattern"},
    {netspec_id::out_count, false, 3, 1, most_layer_neurons, "Output layer",
     "1 to 999 neurons, one per desired output of a pattern"},
    {netspec_id::hidden_count, false, 40, 1, most_layer_neurons, "Hidden layer", "1 to 999 neurons",
     true},
}};

// Epoch size carries a literal bound of 100, where the others use named limits. Maximum iterations
// is the only integer field here; its 6 characters are enough to type 100000.
constexpr std::array<rangefield, 5> trainparamfields = {{
    {trainparam_id::learn_rate, true, 10, 0, most_learnrate, "Learning rate",
     "0 to 100, the factor of each weight step"},
    {trainparam_id::momentum, true, 10, 0, most_momentum, "Momentum",
     "0 to 100, the share of the last weight change added to the next"},
    {trainparam_id::epoch_size, true, 10, 0, 100, "Epoch size",
     "0 to 100; kept, but not used (an epoch presents every pattern once)"},
    {trainparam_id::max_error, true, 10, 0, most_maxerror, "Maximum error",
     "0 to 10, an epoch's summed absolute error: training stops below it"},
    {trainparam_id::max_iterations, false, 6, 0, most_maxiterations, "Maximum iterations",
     "0 to 100000 epochs: training stops after one epoch more"},
}};

} // namespace

// hidden_count is a list field of 40 characters, so several hidden-layer sizes are typed into one
// edit.
std::unique_ptr<paramdialog> make_netspec_dialog(QWidget* owner, prompts& p, netspec& record)
{
    auto d = std::make_unique<paramdialog>(owner, netspec1, p, record_bytes(record),
                                           range_fields(netspecfields));
    add_range_fields(*d, netspecfields);
    return d;
}

std::unique_ptr<paramdialog> make_trainparam_dialog(QWidget* owner, prompts& p, trainparams& record)
{
    auto d = std::make_unique<paramdialog>(owner, trainparam, p, record_bytes(record),
                                           range_fields(trainparamfields));
    add_range_fields(*d, trainparamfields);
    return d;
}

std::unique_ptr<recorddialog> make_transfer_dialog(QWidget* owner, prompts& p,
                                                   transferchoice& record)
{
    // The six layer choices are registered as check fields, and setup_fields then runs once they
    // are all in.
    auto d = std::make_unique<recorddialog>(owner, transferdlg, p, record_bytes(record));
    for (int id :
         {transfer_id::hidden_tanh, transfer_id::hidden_sigmoid, transfer_id::hidden_linear,
          transfer_id::output_tanh, transfer_id::output_sigmoid, transfer_id::output_linear})
        d->add_check(id);
    d->setup_fields();
    // A raw pointer is captured because d is moved out on return. The object itself stays put, and
    // the connection uses it as context, so the lambda dies with the dialog.
    recorddialog* dialog = d.get();
    QObject::connect(d->control<QAbstractButton>(transfer_id::more), &QAbstractButton::clicked,
                     dialog, [dialog] { dialog->done(transfer_id::more); });
    return d;
}

// A bad_alloc thrown while building or running gives 0, the "could not run" result. Any other
// exception passes through.
int run_param_dialog(prompts& p, const std::function<std::unique_ptr<paramdialog>()>& make)
{
    try {
        const std::unique_ptr<paramdialog> dialog = make();
        return p.run_dialog(*dialog);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
