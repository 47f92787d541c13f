#pragma once

#include "window/templatemenu.hpp"

class QMenuBar;

// The Edit menu (Undo, Redo): the window's own, built beside THEMENU and
// placed after its File menu, with its keys (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y).
void add_edit_menu(templatemenu& menu, QMenuBar& bar);
