/*
 * Builds menu-bar actions from a list of template entries and keeps each item's action under its
 * command number, so later code can find it (item) or place entries next to it (add_after).
 * Entries are read in order: a popup entry opens a drop-down that takes the items and separators
 * that follow, until popupend closes it, and an item outside any popup goes straight onto the bar.
 * Every action, when triggered, passes its command number to the sink.
 */
#include "window/templatemenu.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "forms/qtstrings.hpp"

templatemenu::templatemenu(QMenuBar* bar, std::span<const menuentry> entries, commandsink issue)
    : QObject(bar), bar_(bar), issue_(std::move(issue))
{
    add(entries);
}

void templatemenu::add(std::span<const menuentry> entries)
{
    QMenuBar* bar = bar_;
    QMenu* popup = nullptr;
    for (const menuentry& entry : entries) {
        const QString text = qt_text(entry.text);
        switch (entry.kind) {
        case menukind::popup:
            // A right-aligned popup gets a small bar of its own, set in the top-right corner of
            // the window's bar.
            if (entry.rightaligned) {
                // Help sits at the right end of the bar.
                auto* corner = new QMenuBar(bar);
                popup = corner->addMenu(text);
                bar->setCornerWidget(corner, Qt::TopRightCorner);
            } else {
                popup = bar->addMenu(text);
            }
            break;
        case menukind::popupend: popup = nullptr; break;
        case menukind::separator:
            // A separator outside any popup is dropped, since the bar itself takes none.
            if (popup) popup->addSeparator();
            break;
        case menukind::item: {
            QAction* action = popup ? popup->addAction(text) : bar->addAction(text);
            const int id = entry.command;
            connect(action, &QAction::triggered, this, [this, id] { issue_(id); });
            // A command number that appears twice keeps only its last action here, though both
            // actions still issue it.
            items_[id] = action;
            break;
        }
        }
    }
}

void templatemenu::add_after(int after, std::span<const menuentry> entries)
{
    QAction* anchor = item(after);
    if (!anchor) return;
    // The anchor's parent is its drop-down when add made it with QMenu::addAction, or when
    // add_after made it there; otherwise the entries go on the bar.
    QWidget* holder = qobject_cast<QMenu*>(anchor->parent());
    if (!holder) holder = bar_;
    // Inserting before the action that follows the anchor keeps the order.
    const QList<QAction*> actions = holder->actions();
    const qsizetype at = actions.indexOf(anchor);
    // Example: with the anchor at index 2 of 5 actions, before is the action at index 3, and each
    // new entry goes in ahead of it, so the entries land in list order. With the anchor last,
    // before is null and insertAction appends.
    QAction* before = at + 1 < actions.size() ? actions.at(at + 1) : nullptr;
    for (const menuentry& entry : entries) {
        if (entry.kind == menukind::separator) {
            auto* line = new QAction(holder);
            line->setSeparator(true);
            holder->insertAction(before, line);
            continue;
        }
        // Popup and popupend entries cannot be placed here and are skipped.
        if (entry.kind != menukind::item) continue;
        auto* action = new QAction(qt_text(entry.text), holder);
        holder->insertAction(before, action);
        const int id = entry.command;
        connect(action, &QAction::triggered, this, [this, id] { issue_(id); });
        items_[id] = action;
    }
}

QAction* templatemenu::item(int command) const
{
    const auto it = items_.find(command);
    return it == items_.end() ? nullptr : it->second;
}
