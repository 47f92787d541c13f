#include "forms/paramdialogs.hpp"

#include <new>

#include "forms/ids.hpp"
#include "forms/prompts.hpp"
#include "forms/rangeedit.hpp"
#include "training/newnetwork.hpp"

namespace {

// One range-checked field of a dialog.
struct rangefield {
    int id;
    bool real;
    int n; // characters that can be typed
    double lower, upper;
};

// Edits of the listed ids become range-checked fields; others stay plain.
template <std::size_t N>
dialogform::editfactory range_fields(const std::array<rangefield, N>& fields)
{
    return [fields](const controlentry& entry, QWidget* parent) -> QLineEdit* {
        for (const rangefield& f : fields) {
            if (f.id != entry.id) continue;
            if (f.real) return new realrangeedit(parent, f.id, f.n, f.lower, f.upper);
            return new intrangeedit(parent, f.id, f.n, static_cast<std::int32_t>(f.lower),
                                    static_cast<std::int32_t>(f.upper));
        }
        return nullptr;
    };
}

template <std::size_t N>
void add_range_fields(recorddialog& d, const std::array<rangefield, N>& fields)
{
    for (const rangefield& f : fields)
        d.addfield(*d.control<rangeedit>(f.id));
    d.setup_fields();
}

constexpr std::array<rangefield, 3> netspecfields = {{
    {netspec_id::in_count, false, 3, 1, most_layer_neurons},
    {netspec_id::out_count, false, 3, 1, most_layer_neurons},
    {netspec_id::hidden_count, false, 3, 1, most_layer_neurons},
}};

constexpr std::array<rangefield, 5> trainparamfields = {{
    {trainparam_id::learn_rate, true, 10, 0, most_learnrate},
    {trainparam_id::momentum, true, 10, 0, most_momentum},
    {trainparam_id::epoch_size, true, 10, 0, 100},
    {trainparam_id::max_error, true, 10, 0, most_maxerror},
    {trainparam_id::max_iterations, false, 6, 0, most_maxiterations},
}};

} // namespace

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
    auto d = std::make_unique<recorddialog>(owner, transferdlg, p, record_bytes(record));
    for (int id :
         {transfer_id::hidden_tanh, transfer_id::hidden_sigmoid, transfer_id::hidden_linear,
          transfer_id::output_tanh, transfer_id::output_sigmoid, transfer_id::output_linear})
        d->add_check(id);
    d->setup_fields();
    return d;
}

int run_param_dialog(prompts& p, const std::function<std::unique_ptr<paramdialog>()>& make)
{
    try {
        const std::unique_ptr<paramdialog> dialog = make();
        return p.run_dialog(*dialog);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
