#pragma once

#include <span>
#include <string_view>

// Dialog templates and the menu as data. Positions and sizes are in dialog
// units: x in quarters of the font's average character width, y in eighths of
// its height, so a layout grows with the font and the screen's scaling.

enum class controlkind {
    edit,         // single-line edit
    button,       // push button
    bitmapbutton, // push button showing a standard picture (OK, Cancel)
    statictext,   // label
    frame,        // sunken group frame around other controls
    titledframe,  // group frame with a title
    divider,      // vertical line
    checkbox,
    radiobutton,
    icon, // the program's icon
};

// Style bits of a control.
namespace controlstyle {
inline constexpr unsigned none = 0;
inline constexpr unsigned centred = 1u << 0;
inline constexpr unsigned readonly = 1u << 1;
inline constexpr unsigned bordered = 1u << 2;
inline constexpr unsigned disabled = 1u << 3;
inline constexpr unsigned groupstart = 1u << 4; // first radio button of a group
inline constexpr unsigned hidden = 1u << 5;
inline constexpr unsigned defaultbutton = 1u << 6;
} // namespace controlstyle

// Id of a control that the program never addresses.
inline constexpr int noid = -1;

struct controlentry {
    int id;
    controlkind kind;
    std::string_view text;
    int x, y, cx, cy; // dialog units
    unsigned style = controlstyle::none;
};

struct dialogtemplate {
    std::string_view name;
    std::string_view caption;
    int cx, cy; // client size, dialog units
    std::span<const controlentry> controls;
};

extern const dialogtemplate allin;
extern const dialogtemplate netspec1;
extern const dialogtemplate trainparam;
extern const dialogtemplate transferdlg;
extern const dialogtemplate aboutdlg;

enum class menukind {
    popup, // opens a drop-down holding the entries up to the next popupend
    popupend,
    item, // a command, in a popup or on the bar itself
    separator,
};

struct menuentry {
    menukind kind;
    std::string_view text; // with & before the accelerator letter
    int command = 0;
    bool rightaligned = false; // a popup at the right end of the bar
};

extern const std::span<const menuentry> themenu;
