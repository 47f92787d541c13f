/*
 * Defines the program's five dialog layouts and its menu bar as constant tables. Each control row
 * gives an id, a kind, its text, a position and size in dialog units, and optional style bits. For
 * example, an edit 50 units wide and 12 high is 12.5 average characters wide and one and a half
 * lines tall. The tables stay inside an unnamed namespace and leave this file only through the
 * dialogtemplate objects and the themenu span, which view them in place.
 */
#include "forms/templates.hpp"

#include <array>

#include "forms/ids.hpp"

namespace {

using enum controlkind;
using namespace controlstyle;

// The main window. Frames come after some of the controls they surround;
// the builder puts every frame behind the other controls.
constexpr std::array allin_controls = std::to_array<controlentry>({
    {allin_id::data_file, edit, "", 55, 56, 108, 11, centred},
    {allin_id::log_file, edit, "", 190, 56, 107, 11, centred | readonly},
    {allin_id::close_button, bitmapbutton, "", 154, 214, 36, 24},
    {allin_id::data_file, statictext, "Data File:", 8, 40, 34, 9},
    {allin_id::data_file, statictext, "Log File:", 183, 40, 34, 9},
    {allin_id::data_frame, frame, "", 53, 53, 112, 17},
    {allin_id::log_frame, frame, "", 188, 53, 112, 17},
    {allin_id::files_frame, frame, "", 4, 30, 338, 46},
    {allin_id::status_frame, frame, "", 17, 244, 310, 15},
    {allin_id::files_divider, divider, "", 175, 33, 3, 37},
    {allin_id::status, statictext, "Idle", 21, 247, 302, 9, centred},
    {allin_id::net_name, edit, "No Network", 35, 8, 84, 9, centred | readonly},
    {allin_id::name_frame, frame, "", 33, 5, 88, 16},
    {noid, statictext, "In  :", 127, 8, 25, 12, centred},
    {allin_id::in_count, statictext, "0", 159, 8, 25, 12},
    {noid, statictext, "Hidden:", 192, 8, 25, 12, centred},
    {allin_id::hidden_count, statictext, "0", 225, 8, 32, 12},
    {noid, statictext, "Out  :", 258, 8, 25, 12, centred},
    {allin_id::out_count, statictext, "0", 291, 8, 25, 12},
    {allin_id::layer_frame, frame, "", 123, 5, 198, 16},
    {allin_id::log_open, button, "Open", 218, 35, 34, 14},
    {allin_id::log_close, button, "Close", 261, 35, 34, 14},
    {allin_id::data_open, button, "Open", 44, 35, 34, 14},
    {allin_id::data_close, button, "Close", 87, 35, 34, 14},
    {allin_id::learn_rate, edit, "", 264, 110, 50, 12, bordered | readonly},
    {allin_id::momentum, edit, "", 264, 123, 50, 12, bordered | readonly},
    {allin_id::epoch_size, edit, "", 264, 136, 50, 12, bordered | readonly},
    {allin_id::max_error, edit, "", 264, 149, 50, 12, bordered | readonly},
    {allin_id::max_iterations, edit, "", 264, 162, 50, 12, bordered | readonly},
    {allin_id::reset, button, "Reset...", 32, 163, 43, 14},
    {allin_id::shake, button, "Shake", 32, 179, 43, 14},
    {allin_id::save_net, button, "Save Net", 79, 163, 43, 14},
    {allin_id::read_net, button, "Read Net", 79, 179, 43, 14},
    {allin_id::stop, button, "Stop", 126, 163, 43, 14},
    {allin_id::progress_frame, frame, "", 23, 105, 298, 92},
    {noid, statictext, "Progress :", 25, 93, 79, 8},
    {noid, statictext, "Training Parameters :", 182, 93, 79, 10},
    {allin_id::learn_rate_label, statictext, "Learn Rate", 182, 113, 79, 9},
    {allin_id::momentum_label, statictext, "Momentum", 182, 126, 79, 9},
    {allin_id::epoch_size_label, statictext, "Epoch size", 182, 139, 79, 9},
    {allin_id::max_error_label, statictext, "Maximum Error", 182, 152, 79, 9},
    {allin_id::max_iterations_label, statictext, "Maximum Iterations", 182, 165, 79, 9},
    {allin_id::progress_rate_label, statictext, "Learn Rate", 94, 113, 48, 9},
    {allin_id::progress_momentum_label, statictext, "Momentum", 94, 126, 48, 9},
    {allin_id::epoch_count_label, statictext, "Epoch Count", 94, 139, 48, 9},
    {allin_id::learn_rate_label, statictext, "Current Error", 94, 152, 48, 9},
    {allin_id::progress_rate, edit, "", 32, 110, 48, 12, bordered | readonly},
    {allin_id::progress_momentum, edit, "", 32, 123, 48, 12, bordered | readonly},
    {allin_id::epoch_count, edit, "", 32, 136, 48, 12, bordered | readonly},
    {allin_id::current_error, edit, "", 32, 149, 48, 12, bordered | readonly},
    {allin_id::middle_frame, frame, "", 17, 83, 310, 124},
    {allin_id::middle_divider, divider, "", 175, 88, 1, 103},
    {allin_id::train, button, "Train...", 126, 179, 43, 14},
    {allin_id::parameters, button, "Parameters...", 183, 178, 53, 14},
    {allin_id::append, checkbox, "Append", 302, 58, 38, 10},
    {allin_id::net_icon, icon, "networkicon", 7, 3, 18, 20, hidden},
    {allin_id::set_transfer, button, "Set Transfer", 245, 178, 53, 14},
    {allin_id::random, checkbox, "Random", 7, 58, 40, 10},
    {allin_id::data_edit, button, "Edit", 130, 35, 34, 14},
    {allin_id::log_edit, button, "Edit", 303, 35, 34, 14},
});

// Holds three count edits with their labels, a hint line and a tall Clear button beside the
// counts, followed by OK, Cancel, a frame and an Offset check box that starts disabled.
// paramdialog::clear finds the count edits by these ids. The hidden-count edit is 68 units wide
// against 41 for the other two, which leaves room for a list such as the hint's 64 32 16.
constexpr std::array netspec1_controls = std::to_array<controlentry>({
    {netspec_id::in_label, statictext, "Number of neurons in input layer :", 20, 14, 136, 12},
    {netspec_id::in_count, edit, "0", 160, 13, 41, 12, bordered},
    {netspec_id::out_label, statictext, "Number of neurons in output layer :", 20, 32, 136, 12},
    {netspec_id::out_count, edit, "0", 160, 31, 41, 12, bordered},
    {netspec_id::hidden_label, statictext, "Number of neurons in hidden layer :", 20, 50, 136, 12},
    {netspec_id::hidden_count, edit, "0", 160, 50, 68, 12, bordered},
    {noid, statictext, "One number per hidden layer: 30, or 64 32 16", 20, 65, 208, 9},
    {netspec_id::clear, button, "Clear", 203, 13, 25, 31},
    {dialog_id::ok, button, "OK", 75, 101, 43, 18, defaultbutton},
    {dialog_id::cancel, button, "Cancel", 131, 101, 43, 18},
    {netspec_id::frame, frame, "", 15, 9, 218, 83},
    {netspec_id::offset, checkbox, "Offset", 98, 78, 52, 10, disabled},
});

// Lays out five label and edit rows spaced 17 units apart (edits at y 11, 28, 45, 62 and 79). Each
// label sits one unit lower than its edit, which brings the text into line with the edit's
// contents. OK and Cancel are picture buttons, and one frame surrounds the rows.
constexpr std::array trainparam_controls = std::to_array<controlentry>({
    {trainparam_id::learn_rate_label, statictext, "Learning Rate", 36, 12, 79, 9},
    {trainparam_id::momentum_label, statictext, "Momentum", 36, 29, 79, 9},
    {trainparam_id::epoch_size_label, statictext, "Epoch size", 36, 46, 79, 9},
    {trainparam_id::max_error_label, statictext, "Maximum Error", 36, 63, 79, 9},
    {trainparam_id::max_iterations_label, statictext, "Maximum Iterations", 36, 80, 79, 9},
    {trainparam_id::learn_rate, edit, "", 119, 11, 50, 12, bordered},
    {trainparam_id::momentum, edit, "", 119, 28, 50, 12, bordered},
    {trainparam_id::epoch_size, edit, "", 119, 45, 50, 12, bordered},
    {trainparam_id::max_error, edit, "", 119, 62, 50, 12, bordered},
    {trainparam_id::max_iterations, edit, "", 119, 79, 50, 12, bordered},
    {dialog_id::ok, bitmapbutton, "OK", 50, 102, 40, 24, defaultbutton},
    {dialog_id::cancel, bitmapbutton, "CANCEL", 116, 102, 40, 24},
    {trainparam_id::frame, frame, "", 30, 8, 145, 86},
});

// Holds two radio groups, each begun by groupstart on its Tanh button, so the hidden-layer choice
// and the output-layer choice are made independently. Each titled frame covers its three buttons,
// which are spaced 16 units apart.
constexpr std::array transferdlg_controls = std::to_array<controlentry>({
    {transfer_id::hidden_frame, titledframe, "Hidden layer", 9, 8, 69, 61},
    {transfer_id::hidden_tanh, radiobutton, "Tanh", 19, 24, 44, 10, groupstart},
    {transfer_id::hidden_sigmoid, radiobutton, "Sigmoid", 19, 40, 44, 10},
    {transfer_id::hidden_linear, radiobutton, "Linear", 19, 56, 44, 10},
    {transfer_id::output_frame, titledframe, "Output layer", 97, 8, 69, 61},
    {transfer_id::output_tanh, radiobutton, "Tanh", 106, 24, 44, 10, groupstart},
    {transfer_id::output_sigmoid, radiobutton, "Sigmoid", 106, 40, 44, 10},
    {transfer_id::output_linear, radiobutton, "Linear", 106, 56, 44, 10},
    {dialog_id::ok, bitmapbutton, "OK", 46, 73, 32, 20, defaultbutton},
    {dialog_id::cancel, bitmapbutton, "Cancel", 97, 73, 32, 20},
    {transfer_id::more, button, "More...", 137, 73, 36, 20},
});

// The five lines of the About box are ours to write.
constexpr std::array aboutdlg_controls = std::to_array<controlentry>({
    {about_id::icon, icon, "networkicon", 58, 7, 16, 16},
    {about_id::frame, frame, "", 17, 33, 96, 91},
    {noid, statictext, "gnat3", 26, 38, 78, 9, centred},
    {noid, statictext, "Backpropagation trainer", 26, 55, 78, 9, centred},
    {noid, statictext, "Built with Qt 6", 26, 72, 78, 9, centred},
    {noid, statictext, "The gnat developers", 26, 88, 78, 9, centred},
    {noid, statictext, "Help: menu Help,\nGnat Help", 25, 104, 80, 17, centred},
    {dialog_id::ok, bitmapbutton, "OK", 50, 139, 32, 20, defaultbutton},
});

// A popup row opens a drop-down that runs to the next popupend row. Train and Run lie outside any
// such pair, so they are commands on the bar itself. The Help popup's fourth field is true, which
// places it at the right end of the bar; its command of 0 is not used, because a popup issues no
// command.
constexpr std::array themenu_entries = std::to_array<menuentry>({
    {menukind::popup, "&File"},
    {menukind::item, "&New", menu_id::new_net},
    {menukind::item, "&Open", menu_id::open_net},
    {menukind::item, "&Save", menu_id::save_net},
    {menukind::item, "Save &As", menu_id::save_as},
    {menukind::separator, ""},
    {menukind::item, "E&xit", menu_id::exit},
    {menukind::popupend, ""},
    {menukind::popup, "&Parameters"},
    {menukind::item, "&Training parameters...", menu_id::train_parameters},
    {menukind::item, "&Set transfer function...", menu_id::set_transfer},
    {menukind::popupend, ""},
    {menukind::popup, "&Data"},
    {menukind::item, "&Input file...", menu_id::data_file},
    {menukind::item, "&Output file...", menu_id::log_file},
    {menukind::popupend, ""},
    {menukind::item, "&Train", menu_id::train},
    {menukind::item, "&Run", menu_id::run},
    {menukind::popup, "&Help", 0, true},
    {menukind::item, "&About...", menu_id::about},
    {menukind::separator, ""},
    {menukind::item, "&Gnat Help", menu_id::help},
    {menukind::popupend, ""},
});

} // namespace

// Each template gives its name, its caption, its client size in dialog units and its control
// table. 345 by 263 comes to about 86 average characters wide and about 33 lines high.
const dialogtemplate allin{"ALLIN", "Backpropagation Network", 345, 263, allin_controls};
const dialogtemplate netspec1{"NETSPEC1", "Backprop Network Specifications", 249, 125,
                              netspec1_controls};
const dialogtemplate trainparam{"TRAINPARAM", "Network Training Parameters", 206, 132,
                                trainparam_controls};
const dialogtemplate transferdlg{"TRANSFERDLG", "Set Transfer Functions", 179, 102,
                                 transferdlg_controls};
const dialogtemplate aboutdlg{"ABOUTDLG", "About Tarvik", 130, 165, aboutdlg_controls};

// The span views a namespace-scope array, so it stays valid for the whole run.
const std::span<const menuentry> themenu = themenu_entries;
