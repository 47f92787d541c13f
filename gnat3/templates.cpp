/*
 * Holds the layouts of the program's dialogs and of the main menu as constant tables, built before
 * any window exists and only read. Each dialog is a list of controlentry rows giving an id, a
 * control kind, its text, a position and size in template units, and optional style flags. Each
 * list is then wrapped in a named dialogtemplate with its caption and overall width and height.
 * The menu is one flat list in which popup and popupend rows enclose a submenu's items, and each
 * item row carries the command number that templatemenu issues and looks items up by. Controls
 * that no code needs to find use noid.
 */
#include "templates.hpp"

#include <array>

namespace {

using enum controlkind;
using namespace controlstyle;

// The main window. Frames come after some of the controls they surround;
// the builder puts every frame behind the other controls.
constexpr std::array allin_controls = std::to_array<controlentry>({
    {401, edit, "", 55, 56, 108, 11, centred},
    {402, edit, "", 190, 56, 107, 11, centred | readonly},
    {2, bitmapbutton, "", 154, 214, 36, 24},
    {401, statictext, "Data File:", 8, 40, 34, 9},
    {401, statictext, "Log File:", 183, 40, 34, 9},
    {306, frame, "", 53, 53, 112, 17},
    {312, frame, "", 188, 53, 112, 17},
    {320, frame, "", 4, 30, 338, 46},
    {206, frame, "", 17, 244, 310, 15},
    {322, divider, "", 175, 33, 3, 37},
    {210, statictext, "Idle", 21, 247, 302, 9, centred},
    {420, edit, "No Network", 35, 8, 84, 9, centred | readonly},
    {326, frame, "", 33, 5, 88, 16},
    {noid, statictext, "In  :", 127, 8, 25, 12, centred},
    {600, statictext, "0", 159, 8, 25, 12},
    {noid, statictext, "Hidden:", 192, 8, 25, 12, centred},
    {610, statictext, "0", 225, 8, 25, 12},
    {noid, statictext, "Out  :", 258, 8, 25, 12, centred},
    {615, statictext, "0", 291, 8, 25, 12},
    {208, frame, "", 123, 5, 198, 16},
    {209, button, "Open", 218, 35, 34, 14},
    {211, button, "Close", 261, 35, 34, 14},
    {212, button, "Open", 44, 35, 34, 14},
    {213, button, "Close", 87, 35, 34, 14},
    {300, edit, "", 264, 110, 50, 12, bordered | readonly},
    {301, edit, "", 264, 123, 50, 12, bordered | readonly},
    {302, edit, "", 264, 136, 50, 12, bordered | readonly},
    {303, edit, "", 264, 149, 50, 12, bordered | readonly},
    {304, edit, "", 264, 162, 50, 12, bordered | readonly},
    {201, button, "Reset...", 32, 163, 43, 14},
    {202, button, "Shake", 32, 179, 43, 14},
    {203, button, "Save Net", 79, 163, 43, 14},
    {204, button, "Read Net", 79, 179, 43, 14},
    {205, button, "Stop", 126, 163, 43, 14},
    {305, frame, "", 23, 105, 298, 92},
    {noid, statictext, "Progress :", 25, 93, 79, 8},
    {noid, statictext, "Training Parameters :", 182, 93, 79, 10},
    {307, statictext, "Learn Rate", 182, 113, 79, 9},
    {308, statictext, "Momentum", 182, 126, 79, 9},
    {309, statictext, "Epoch size", 182, 139, 79, 9},
    {310, statictext, "Maximum Error", 182, 152, 79, 9},
    {311, statictext, "Maximum Iterations", 182, 165, 79, 9},
    {403, statictext, "Learn Rate", 94, 113, 48, 9},
    {405, statictext, "Momentum", 94, 126, 48, 9},
    {407, statictext, "Epoch Count", 94, 139, 48, 9},
    {307, statictext, "Current Error", 94, 152, 48, 9},
    {409, edit, "", 32, 110, 48, 12, bordered | readonly},
    {404, edit, "", 32, 123, 48, 12, bordered | readonly},
    {406, edit, "", 32, 136, 48, 12, bordered | readonly},
    {408, edit, "", 32, 149, 48, 12, bordered | readonly},
    {321, frame, "", 17, 83, 310, 124},
    {323, divider, "", 175, 88, 1, 103},
    {207, button, "Train...", 126, 179, 43, 14},
    {214, button, "Parameters...", 183, 178, 53, 14},
    {215, checkbox, "Append", 302, 58, 38, 10},
    {651, icon, "networkicon", 7, 3, 18, 20, hidden},
    {216, button, "Set Transfer", 245, 178, 53, 14},
    {217, checkbox, "Random", 7, 58, 40, 10},
    {218, button, "Edit", 130, 35, 34, 14},
    {219, button, "Edit", 303, 35, 34, 14},
});

// The three size fields start at "0", and the Clear button stands beside all three of them: it
// runs from y 13 down to 62, which is 13 plus its height of 49. The Offset checkbox starts
// disabled. In this dialog, in the training parameters and in the transfer dialog, OK is id 1 and
// is the default button, and Cancel is id 2.
constexpr std::array netspec1_controls = std::to_array<controlentry>({
    {102, statictext, "Number of neurons in input layer :", 20, 14, 136, 12},
    {201, edit, "0", 160, 13, 41, 12, bordered},
    {106, statictext, "Number of neurons in output layer :", 20, 32, 136, 12},
    {202, edit, "0", 160, 31, 41, 12, bordered},
    {108, statictext, "Number of neurons in hidden layer :", 20, 50, 136, 12},
    {203, edit, "0", 160, 50, 41, 12, bordered},
    {205, button, "Clear", 203, 13, 25, 49},
    {1, button, "OK", 75, 91, 43, 18, defaultbutton},
    {2, button, "Cancel", 131, 91, 43, 18},
    {103, frame, "", 15, 9, 218, 73},
    {104, checkbox, "Offset", 98, 67, 52, 10, disabled},
});

// The edits 300 to 304 and their labels 307 to 311 use the same ids and the same row order as the
// read-only parameter fields of the main window. Here they are bordered without readonly, so the
// user can type into them, and they start empty.
constexpr std::array trainparam_controls = std::to_array<controlentry>({
    {307, statictext, "Learning Rate", 36, 12, 79, 9},
    {308, statictext, "Momentum", 36, 29, 79, 9},
    {309, statictext, "Epoch size", 36, 46, 79, 9},
    {310, statictext, "Maximum Error", 36, 63, 79, 9},
    {311, statictext, "Maximum Iterations", 36, 80, 79, 9},
    {300, edit, "", 119, 11, 50, 12, bordered},
    {301, edit, "", 119, 28, 50, 12, bordered},
    {302, edit, "", 119, 45, 50, 12, bordered},
    {303, edit, "", 119, 62, 50, 12, bordered},
    {304, edit, "", 119, 79, 50, 12, bordered},
    {1, bitmapbutton, "OK", 50, 102, 40, 24, defaultbutton},
    {2, bitmapbutton, "CANCEL", 116, 102, 40, 24},
    {305, frame, "", 30, 8, 145, 86},
});

// Each groupstart row begins a set of three radio buttons, one set for each layer. The hidden
// layer's buttons (103 to 105) and the output layer's buttons (203 to 205) each sit inside their
// own titled frame.
constexpr std::array transferdlg_controls = std::to_array<controlentry>({
    {108, titledframe, "Hidden layer", 9, 8, 69, 61},
    {103, radiobutton, "Tanh", 19, 24, 44, 10, groupstart},
    {104, radiobutton, "Sigmoid", 19, 40, 44, 10},
    {105, radiobutton, "Linear", 19, 56, 44, 10},
    {109, titledframe, "Output layer", 97, 8, 69, 61},
    {203, radiobutton, "Tanh", 106, 24, 44, 10, groupstart},
    {204, radiobutton, "Sigmoid", 106, 40, 44, 10},
    {205, radiobutton, "Linear", 106, 56, 44, 10},
    {1, bitmapbutton, "OK", 46, 73, 32, 20, defaultbutton},
    {2, bitmapbutton, "Cancel", 97, 73, 32, 20},
});

// The five lines of the About box are ours to write.
constexpr std::array aboutdlg_controls = std::to_array<controlentry>({
    {651, icon, "networkicon", 58, 7, 16, 16},
    {491, frame, "", 17, 33, 96, 91},
    {noid, statictext, "gnat3", 26, 38, 78, 9, centred},
    {noid, statictext, "Backpropagation trainer", 26, 55, 78, 9, centred},
    {noid, statictext, "Built with Qt 6", 26, 72, 78, 9, centred},
    {noid, statictext, "The gnat developers", 26, 88, 78, 9, centred},
    {noid, statictext, "Help: menu Help,\nGnat Help", 25, 104, 80, 17, centred},
    {1, bitmapbutton, "OK", 50, 139, 32, 20, defaultbutton},
});

// A popup row opens a submenu that runs until the next popupend row. Train and Run have no popup
// around them, so they sit on the menu bar itself. Only the Help popup fills the two extra fields,
// with 0 and true. Separator and popupend rows carry no command.
constexpr std::array themenu_entries = std::to_array<menuentry>({
    {menukind::popup, "&File"},
    {menukind::item, "&New", 105},
    {menukind::item, "&Open", 110},
    {menukind::item, "&Save", 115},
    {menukind::item, "Save &As", 120},
    {menukind::separator, ""},
    {menukind::item, "E&xit", 24340},
    {menukind::popupend, ""},
    {menukind::popup, "&Parameters"},
    {menukind::item, "&Training parameters...", 132},
    {menukind::item, "&Set transfer function...", 133},
    {menukind::popupend, ""},
    {menukind::popup, "&Data"},
    {menukind::item, "&Input file...", 140},
    {menukind::item, "&Output file...", 145},
    {menukind::popupend, ""},
    {menukind::item, "&Train", 150},
    {menukind::item, "&Run", 155},
    {menukind::popup, "&Help", 0, true},
    {menukind::item, "&About...", 101},
    {menukind::separator, ""},
    {menukind::item, "&Gnat Help", 102},
    {menukind::popupend, ""},
});

} // namespace

// The main window is 345 by 263 units, and its lowest control is the status frame at y 244 with
// height 15. The frames in allin_controls are listed among the other controls, not first.
const dialogtemplate allin{"ALLIN", "Backpropagation Network", 345, 263, allin_controls};
const dialogtemplate netspec1{"NETSPEC1", "Backprop Network Specifications", 249, 115,
                              netspec1_controls};
const dialogtemplate trainparam{"TRAINPARAM", "Network Training Parameters", 206, 132,
                                trainparam_controls};
const dialogtemplate transferdlg{"TRANSFERDLG", "Set Transfer Functions", 179, 102,
                                 transferdlg_controls};
const dialogtemplate aboutdlg{"ABOUTDLG", "About Tarvik", 130, 165, aboutdlg_controls};

// A span over the array carries the table's length along with it, so templatemenu can read the
// entries without a separate count. The array has static storage, so the span stays valid for as
// long as the program runs.
const std::span<const menuentry> themenu = themenu_entries;
