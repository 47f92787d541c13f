#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <span>

#include "templates.hpp"

class QAction;
class QMenuBar;

// A menu template (THEMENU) laid out on a window's menu bar: one action per
// item, each issuing its command number, found again by that number.
class templatemenu : public QObject {
    Q_OBJECT
public:
    using commandsink = std::function<void(int command)>;

    templatemenu(QMenuBar* bar, std::span<const menuentry> entries, commandsink issue);

    // The item of a command; null when no item issues it.
    QAction* item(int command) const;

private:
    std::map<int, QAction*> items_;
};
