#pragma once

class QAction;
class QWidget;
class templatemenu;

// The keys of the usual commands (New, Open, Save, Train, Run, Gnat Help),
// put on the menu items themselves, so that a greyed item blocks its key as
// well.
void apply_menu_keys(templatemenu& menu);

// Stop's key: the platform's keys to cancel (Qt's standard Cancel: Escape,
// and any other key the platform counts as one), as the window's own action.
// The window enables it only while a run goes, so that Escape does nothing
// surprising otherwise.
QAction* add_stop_key(QWidget& window);
