#pragma once

#include <functional>
#include <span>

class dialogform;
class QAction;

// What each control and menu item of the main window does, in one line,
// by the numbers of ids.hpp.
struct tooltipentry {
    int id;           // a control (allin_id) or a menu command (menu_id)
    const char* text; // without the key: that comes from the menu item
    int keyfrom = 0;  // a control's menu command whose key does the same
};

std::span<const tooltipentry> control_tooltips();
std::span<const tooltipentry> menu_tooltips();

// The menu item of a command; null when there is none.
using menuitemlookup = std::function<QAction*(int command)>;
// Puts the tooltips on the window's controls and menu items, once the menu's
// keys are set: a key is named from the item's own shortcut, so that the
// text and the key cannot drift apart. The menus are told to show them.
void apply_tooltips(const dialogform& form, const menuitemlookup& item_of);
