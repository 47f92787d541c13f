#pragma once

class templatemenu;

// The keys of the usual commands (New, Open, Save, Train, Run, Gnat Help),
// put on the menu items themselves, so that a greyed item blocks its key as
// well.
void apply_menu_keys(templatemenu& menu);
