// The main window's Try an input: one row given to the network, answered in
// the table's terms when the network carries the table's encoding.

#include "forms/qtstrings.hpp"
#include "forms/trydialog.hpp"
#include "session/tryinput.hpp"
#include "window/neuralnetwindow.hpp"

namespace {

// What the dialog asks for: the feature columns by name, or the inputs' count.
QString try_prompt(const feedforward& net, const tableencoding* encoding)
{
    if (!encoding)
        return QStringLiteral("The network's %1 inputs, separated by commas, semicolons, tabs or "
                              "blanks, as they are:")
            .arg(net.input_count());
    QStringList names;
    for (const encodedcolumn& c : encoding->columns)
        if (c.use == encodedcolumn::role::feature) names << qt_text(c.name);
    return QStringLiteral("One row of the table: %1 (or the whole row with its targets), "
                          "separated by commas, semicolons or tabs. It is scaled as the "
                          "table was.")
        .arg(names.join(QStringLiteral(", ")));
}

} // namespace

void neuralnetwindow::try_input()
{
    const feedforward* net = session_.network();
    if (!net) {
        beep();
        showstatus("No network to try: New or Open one first");
        return;
    }
    const std::optional<tableencoding>& encoding = session_.encoding();
    const tableencoding* e = encoding ? &*encoding : nullptr;
    trydialog dialog([net, e](const std::string& text) { return ::try_input(*net, e, text); },
                     try_prompt(*net, e), this);
    prompts_->run_dialog(dialog);
}
