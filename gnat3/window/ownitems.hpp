#pragma once

class templatemenu;

// The window's own items in THEMENU's menus: Export curve and Export results
// in File, Check file and Import CSV in Data (with its key, Ctrl+I), Stop at
// best check network in Parameters, and One epoch on the bar after Train,
// with its key (Ctrl+E).
void add_own_items(templatemenu& menu);
