/*
 * Puts keys on six command items of the template menu, and creates a Stop action on the window for
 * the platform's cancel keys.
 */
#include "window/menukeys.hpp"

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <array>
#include <utility>

#include "forms/ids.hpp"
#include "window/templatemenu.hpp"

void apply_menu_keys(templatemenu& menu)
{
    // Keys for the usual commands: New, Open, Save, Train, Run, Gnat Help.
    const std::array<std::pair<int, QKeySequence>, 6> shortcut_keys = {{
        {menu_id::new_net, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {menu_id::open_net, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {menu_id::save_net, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {menu_id::train, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {menu_id::run, QKeySequence(Qt::CTRL | Qt::Key_R)},
        {menu_id::help, QKeySequence(Qt::Key_F1)},
    }};
    // A null item is skipped, so an id the menu lacks gets no key and causes no error.
    for (const auto& [id, key] : shortcut_keys)
        if (QAction* action = menu.item(id)) action->setShortcut(key);
}

QAction* add_stop_key(QWidget& window)
{
    auto* stop = new QAction(QStringLiteral("Stop"), &window);
    stop->setShortcuts(QKeySequence::Cancel);
    // Stop starts disabled, and the window enables it while a run goes.
    stop->setEnabled(false);
    window.addAction(stop);
    return stop;
}
