/*
 * Gives the window's controls and menu items their tooltips from two fixed tables keyed by the
 * numbers in ids.hpp. A control's tip can carry the key of a menu command that does the same
 * thing, looked up through item_of; a menu item's tip carries its own key. apply_tooltips must run
 * after the controls, the menu items and their keys exist: an id with no control or no item is
 * skipped, and a key is read only when the tip is written.
 */
#include "window/tooltips.hpp"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <array>

#include "forms/dialogform.hpp"
#include "forms/ids.hpp"
#include "forms/qtstrings.hpp"

namespace {

// One line per control or menu item, by the numbers of ids.hpp.
struct tooltipentry {
    int id;           // a control (allin_id) or a menu command (menu_id, editmenu_id)
    const char* text; // without the key: that comes from the menu item
    // Zero, the default, means no menu command is looked up, so the tip is shown without a key.
    int keyfrom = 0;  // a control's menu command whose key does the same
};

// A control whose menu twin has a key names that command in keyfrom, so its tip ends with the key;
// Stop has no keyfrom and names Esc in its own text.
constexpr auto control_entries = std::to_array<tooltipentry>({
    {allin_id::close_button, "Close the window; a changed network is offered for saving first"},
    {allin_id::reset, "Set every weight of the network to near zero"},
    {allin_id::shake, "Add small random changes to every weight"},
    {allin_id::save_net, "Save the network to its file", menu_id::save_net},
    {allin_id::read_net, "Open a network file", menu_id::open_net},
    {allin_id::stop, "Stop training after the current epoch (Esc)"},
    {allin_id::train, "Train the network on the data file", menu_id::train},
    {allin_id::log_open, "Choose the log file that Train and Run write", menu_id::log_file},
    {allin_id::log_close, "Close the log file"},
    {allin_id::log_edit, "Show the log file"},
    {allin_id::data_open, "Choose the data file of patterns", menu_id::data_file},
    {allin_id::data_close, "Close the data file"},
    {allin_id::data_edit, "Edit the data file"},
    {allin_id::parameters, "Set the learning rate, momentum, maximum error and iterations",
     menu_id::train_parameters},
    {allin_id::set_transfer, "Choose the transfer functions of the hidden and output layers",
     menu_id::set_transfer},
    {allin_id::append, "Read when the log file is chosen: ticked, the first Train or Run adds "
                       "to the file's end; clear, it empties the file. Either way the log then "
                       "stays open and every later Train and Run adds to it, until it is closed "
                       "or another is chosen"},
    {allin_id::random, "Present the patterns in a fresh shuffled order every epoch; clear (as "
                       "at start), in the file's order"},
    {allin_id::status, "What the program did last"},
    {allin_id::net_name, "The file of the network"},
    {allin_id::data_file, "The data file of patterns"},
    {allin_id::log_file, "The log file that Train and Run write"},
    {allin_id::in_count, "Neurons in the input layer"},
    {allin_id::hidden_count, "Neurons in the hidden layer"},
    {allin_id::out_count, "Neurons in the output layer"},
    {allin_id::learn_rate, "The learning rate in use"},
    {allin_id::momentum, "The momentum in use"},
    {allin_id::epoch_size, "The epoch size: kept, but not used (an epoch presents every "
                           "pattern once)"},
    {allin_id::max_error, "Training stops when an epoch's summed error is below this"},
    {allin_id::max_iterations, "Training stops after this many epochs"},
    {allin_id::progress_rate, "The learning rate of the run"},
    {allin_id::progress_momentum, "The momentum of the run"},
    {allin_id::epoch_count, "Epochs trained (during Run: the pattern number)"},
    {allin_id::current_error, "The summed error of the last epoch (after Run: of the run)"},
    {allin_id::net_icon, "A network is present"},
});

// Menu items take their key from themselves, so none of these sets keyfrom. The window's own items
// and the edit menu's are listed beside the template's, and any the menu lacks are skipped.
constexpr auto menu_entries = std::to_array<tooltipentry>({
    {menu_id::new_net, "Build a new network of the sizes you give"},
    {menu_id::open_net, "Open a network file"},
    {menu_id::save_net, "Save the network to its file"},
    {menu_id::save_as, "Save the network to a file you name"},
    {menu_id::exit, "Close the program; a changed network is offered for saving first"},
    {menu_id::train_parameters, "Set the learning rate, momentum, maximum error and iterations"},
    {menu_id::set_transfer, "Choose the transfer functions of the hidden and output layers"},
    {menu_id::data_file, "Choose the data file of patterns"},
    {menu_id::log_file, "Choose the log file that Train and Run write"},
    {ownitem_id::import_table, "Make a data file and a check file of a table of your own (CSV)"},
    {menu_id::train, "Train the network on the data file"},
    {menu_id::run, "Log the network's answer to every pattern of the data file"},
    {menu_id::about, "About gnat3"},
    {menu_id::help, "Show the help"},
    {editmenu_id::undo, "Bring back the network as it was before the last Reset, Shake, New or "
                        "Open"},
    {editmenu_id::redo, "Make again the change that Undo took back"},
    {ownitem_id::try_input, "Type one row and see the network's answer; a network trained on an "
                            "imported table takes the table's raw row and answers in its terms"},
});

// The text with the item's key, as the menu shows it.
QString with_key(const char* text, const QAction* item)
{
    // Example: the text "Train the network" with an item whose key is Ctrl+E gives "Train the
    // network (Ctrl+E)". With no item, or an item without a key, the text is returned as it is.
    const QString tip = qt_text(text);
    if (!item || item->shortcut().isEmpty()) return tip;
    // NativeText writes the key the way the platform shows it in menus.
    return tip + QStringLiteral(" (") + item->shortcut().toString(QKeySequence::NativeText) +
           QStringLiteral(")");
}

} // namespace

void apply_tooltips(const dialogform& form, const menuitemlookup& item_of)
{
    for (const tooltipentry& t : control_entries)
        if (QWidget* w = form.control(t.id))
            w->setToolTip(with_key(t.text, t.keyfrom ? item_of(t.keyfrom) : nullptr));
    for (const tooltipentry& t : menu_entries) {
        // item_of gives null for a command that no menu item issues.
        QAction* item = item_of(t.id);
        if (!item) continue;
        // The item's own key is read now, so a key set after this call does not appear in the tip.
        item->setToolTip(with_key(t.text, item));
        // A menu shows its items' tooltips only when told to.
        for (QObject* shown_in : item->associatedObjects())
            if (auto* popup = qobject_cast<QMenu*>(shown_in)) popup->setToolTipsVisible(true);
    }
}
