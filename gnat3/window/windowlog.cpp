// The main window's log file: chosen by the user, or, when Train or Run
// finds none, proposed beside the data file and taken with one click.

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

#include "forms/ids.hpp"
#include "forms/qtstrings.hpp"
#include "window/neuralnetwindow.hpp"

namespace {

// Where each missing piece is set, as the window names it.
QString missing_list(const missingsetup& missing)
{
    // One line per missing piece, always in the order network, data file, log file, each naming
    // where it is set. With nothing missing the result is an empty string.
    QStringList lines;
    if (missing.network) lines << QStringLiteral("- the network (File, New or File, Open)");
    if (missing.datafile) lines << QStringLiteral("- the data file (Open beside \"Data File:\")");
    if (missing.logfile) lines << QStringLiteral("- the log file (Open beside \"Log File:\")");
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void neuralnetwindow::choose_log_file()
{
    // An open log is closed only after a Yes; any other answer leaves it open and returns.
    if (files_.logopen()) {
        const boxanswer a = prompts_->message(this, QStringLiteral("Logfile is open !"),
                                              QStringLiteral("Do you want to close it ?"),
                                              boxicon::stop, boxbuttons::yesno);
        if (a != boxanswer::yes) return;
        closelogfile();
        showstatus("Logfile closed");
    }
    // chosen starts from the files' suggestion and is replaced in place by the dialog. Cancelling
    // there returns with the log still closed if it was just closed above.
    std::string chosen = files_.begin_log_choice();
    if (!chooser_.choose(this, filedialogkind::openornew, filechooser::log,
                         QStringLiteral("Choose the log file"), chosen))
        return;
    take_log_file(chosen);
}

void neuralnetwindow::take_log_file(const std::string& name)
{
    chooser_.remember(filechooser::log, name);
    control<QLineEdit>(allin_id::log_file)->setText(qt_text(name));
    // The Append tick box's state at this moment goes along with the name.
    files_.use_log_file(name, control<QCheckBox>(allin_id::append)->isChecked());
}

bool neuralnetwindow::setup_missing(const missingsetup& missing)
{
    const QString command = qt_text(missing.command);
    // Unless the log file is the only thing missing, the user is told what is missing and the
    // command does not start.
    if (missing.network || missing.datafile || !missing.logfile) {
        prompts_->message(this, command + QStringLiteral(" cannot start"),
                          command +
                              QStringLiteral(" needs a network, a data file and a log file. "
                                             "Missing:\n") +
                              missing_list(missing),
                          boxicon::exclamation, boxbuttons::ok);
        return false;
    }
    // The log alone is missing: one click takes the log proposed, another
    // opens the usual choice.
    const logproposal& proposal = missing.proposal;
    QString text = command + QStringLiteral(" writes the patterns, its progress and the answers "
                                            "to a log file, and none is chosen.\n\n");
    QStringList buttons;
    // An empty proposal path means no log can be proposed, and whynot holds the reason shown
    // instead.
    if (!proposal.path.empty()) {
        text += QStringLiteral("Use %1 beside the data file?").arg(qt_text(proposal.path));
        // For an existing file the warning follows the current Append tick: add to its end, or
        // replace it.
        if (proposal.exists)
            text += control<QCheckBox>(allin_id::append)->isChecked()
                        ? QStringLiteral("\nIt exists already: %1 adds to its end (Append "
                                         "is ticked).")
                              .arg(command)
                        : QStringLiteral("\nIt exists already: %1 will replace it (with Append "
                                         "ticked it would add to its end).")
                              .arg(command);
        buttons << QStringLiteral("Use ") + QFileInfo(qt_text(proposal.path)).fileName()
                << QStringLiteral("Choose another...");
    } else {
        text += QStringLiteral("None is proposed beside the data file: %1.")
                    .arg(qt_text(proposal.whynot));
        buttons << QStringLiteral("Choose a log file...");
    }
    buttons << QStringLiteral("Cancel");
    // pressed is the index of the button in buttons.
    const int pressed = prompts_->choose_button(this, command + QStringLiteral(" needs a log file"),
                                                text, boxicon::question, buttons);
    // With a proposal the buttons are Use, Choose another and Cancel, so index 1 equals size()-2
    // and opens the choice. Without one they are Choose and Cancel: index 0 fails the first test
    // (empty path) and equals size()-2, so it opens the choice.
    if (pressed == 0 && !proposal.path.empty())
        take_log_file(proposal.path);
    else if (pressed == buttons.size() - 2)
        choose_log_file();
    else
        return false; // Cancel
    // True only if a log file is now specified, so a choice cancelled inside choose_log_file still
    // gives false.
    return files_.logspecified();
}
