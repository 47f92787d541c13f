#pragma once

class templatemenu;

// The window's own items in THEMENU's menus: Export curve and Export results
// in File, Check file in Data, Stop at best check network in Parameters, and
// One epoch on the bar after Train, with its key (Ctrl+E).
void add_own_items(templatemenu& menu);
