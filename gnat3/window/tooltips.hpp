#pragma once

#include <functional>

class dialogform;
class QAction;

// The menu item of a command; null when there is none.
using menuitemlookup = std::function<QAction*(int command)>;
// Puts the tooltips (what each control and menu item does, in one line) on
// the window's controls and menu items, once the menu's keys are set: a key
// is named from the item's own shortcut, so that the text and the key cannot
// drift apart. The menus are told to show them.
void apply_tooltips(const dialogform& form, const menuitemlookup& item_of);
