#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <span>

#include "forms/templates.hpp"

class QAction;
class QMenuBar;

// A menu template (THEMENU) laid out on a window's menu bar: one action per
// item, each issuing its command number, found again by that number.
class templatemenu : public QObject {
    Q_OBJECT
public:
    using commandsink = std::function<void(int command)>;

    templatemenu(QMenuBar* bar, std::span<const menuentry> entries, commandsink issue);
    // Lays out more entries (a menu of the window's own) after the template's.
    void add(std::span<const menuentry> entries);
    // Places items and separators of the window's own after the item of
    // `after`, in the same drop-down (or on the bar, for an item of the bar).
    void add_after(int after, std::span<const menuentry> entries);

    // The item of a command; null when no item issues it.
    QAction* item(int command) const;

private:
    QMenuBar* bar_;
    commandsink issue_;
    std::map<int, QAction*> items_;
};
