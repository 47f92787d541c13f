/*
 * Adds an Edit popup with Undo and Redo to the template menu and gives the two items their keys.
 * It then moves the popup to second place on the menu bar.
 */
#include "window/editmenu.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "forms/ids.hpp"

namespace {

constexpr auto edit_entries = std::to_array<menuentry>({
    {menukind::popup, "&Edit"},
    {menukind::item, "&Undo", editmenu_id::undo},
    {menukind::item, "&Redo", editmenu_id::redo},
    {menukind::popupend, ""},
});

} // namespace

void add_edit_menu(templatemenu& menu, QMenuBar& bar)
{
    menu.add(edit_entries);
    QAction* undo = menu.item(editmenu_id::undo);
    QAction* redo = menu.item(editmenu_id::redo);
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Second on the bar, where desktops put Edit: after File.
    const QList<QAction*> onbar = bar.actions();
    // The popup is the parent of the Undo action. It is moved only when the bar has more than two
    // entries, and inserting before the second entry of the earlier list puts Edit right after the
    // first.
    if (auto* popup = qobject_cast<QMenu*>(undo->parent()); popup && onbar.size() > 2) {
        bar.removeAction(popup->menuAction());
        bar.insertAction(onbar.at(1), popup->menuAction());
    }
}
