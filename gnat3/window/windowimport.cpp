// The main window's Import CSV: a table of the user's read, shown and
// written as pattern files, which become the data and check files; then New
// with the sizes they need.

#include <QLineEdit>

#include "forms/ids.hpp"
#include "forms/importdialog.hpp"
#include "forms/qtstrings.hpp"
#include "panes/checkpanel.hpp"
#include "session/importchoices.hpp"
#include "tables/networkproposal.hpp"
#include "window/neuralnetwindow.hpp"

void neuralnetwindow::import_table()
{
    std::string chosen = "CSV tables (*.csv *.txt *.tsv)";
    if (!chooser_.choose(this, filedialogkind::open, filechooser::data,
                         QStringLiteral("Import CSV"), chosen))
        return;
    if (!readable_choice(chosen, "table")) return;
    chooser_.remember(filechooser::data, chosen);
    import_table_named(chosen);
}

void neuralnetwindow::import_as_chosen(const std::string& path)
{
    chooser_.answer_next(filechooser::data, path);
    command(ownitem_id::import_table);
    chooser_.forget_answer();
}

std::string neuralnetwindow::import_refusal(const std::string& path) const
{
    // The data and check files are the import's own to write again (a second
    // import of the same table with other choices); they are read afresh by
    // each Train.
    const std::string role = session_.file_in_use(path);
    if (role.empty() || role == "data file" || role == "check file") return {};
    return path + " is the " + role + " in use: an import does not write over it.";
}

void neuralnetwindow::import_table_named(const std::string& path)
{
    importchoices choices(path);
    importdialog dialog(choices, *prompts_,
                        [this](const std::string& p) { return import_refusal(p); }, this);
    if (prompts_->run_dialog(dialog) != idok) return;

    if (files_.dataopen()) closedatafile();
    if (!take_data_file(choices.training_file)) return;
    if (choices.writes_check_file()) {
        session_.checkfile().use(choices.check_file);
        check_->show_file(qt_text(choices.check_file));
    } else {
        // A check file of other data would not fit these patterns.
        close_check_file();
    }
    const tableencoding& encoding = choices.result().encoding;
    session_.set_import_encoding(encoding);
    showstatus("Imported " + path);
    offer_network(propose_network(encoding));
}

void neuralnetwindow::offer_network(const networkproposal& proposal)
{
    // New's dialogs open with the proposal filled in, for the user to change.
    ::netspec& sizes = session_.netspec();
    sizes.incount = proposal.inputs;
    sizes.outcount = proposal.outputs;
    const std::int16_t hidden[] = {static_cast<std::int16_t>(proposal.hidden)};
    set_hidden_sizes(sizes, hidden);
    session_.transferchoice() = transfer_choice(proposal.hidden_signal, proposal.output_signal);
    new_net();
}
