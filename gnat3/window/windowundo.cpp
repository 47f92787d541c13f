// The main window's Undo and Redo: the commands and their items' state.

#include <QAction>
#include <QLineEdit>

#include "forms/ids.hpp"
#include "forms/qtstrings.hpp"
#include "window/neuralnetwindow.hpp"

void neuralnetwindow::undo_net()
{
    // A change too large to keep is told again here: the command's own status
    // may have replaced the first telling (Reset's does).
    if (session_.undo_steps().undo(session_))
        show_undone("Undone");
    else if (!session_.undo_steps().refusal().empty())
        showstatus(session_.undo_steps().refusal());
}

void neuralnetwindow::redo_net()
{
    if (session_.undo_steps().redo(session_)) show_undone("Redone");
}

void neuralnetwindow::show_undone(std::string_view status)
{
    // A different network: its own name, figures and curve.
    control<QLineEdit>(allin_id::net_name)->setText(qt_text(session_.netfilename()));
    session_.curve().clear();
    showparameters();
    showstatus(status);
}

void neuralnetwindow::update_undo_items()
{
    // Locked during a run: the running loop holds the network.
    const bool idle = session_.idle();
    const netundo& steps = session_.undo_steps();
    menu_item(editmenu_id::undo)
        ->setEnabled(idle && (steps.can_undo() || !steps.refusal().empty()));
    menu_item(editmenu_id::redo)->setEnabled(idle && steps.can_redo());
}
