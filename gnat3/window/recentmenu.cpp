#include "window/recentmenu.hpp"

#include <QAction>
#include <QDir>
#include <utility>

recentmenu::recentmenu(const QString& title, std::function<void(const QString&)> pick,
                       QWidget* parent)
    : QMenu(title, parent), pick_(std::move(pick))
{
    rebuild();
}

void recentmenu::set_names(const QStringList& names)
{
    names_ = names.mid(0, most);
    rebuild();
}

void recentmenu::add(const QString& path)
{
    names_.removeAll(path);
    names_.prepend(path);
    names_ = names_.mid(0, most);
    rebuild();
}

void recentmenu::remove(const QString& path)
{
    names_.removeAll(path);
    rebuild();
}

void recentmenu::rebuild()
{
    // Later, not now: the item picked may be the one whose file is removed.
    for (QAction* old : actions()) {
        removeAction(old);
        old->deleteLater();
    }
    int number = 0;
    for (const QString& name : std::as_const(names_)) {
        // Numbered for the keyboard; && keeps an & of the name as it is.
        QString text = QDir::toNativeSeparators(name);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = addAction(QStringLiteral("&%1 %2").arg(++number).arg(text));
        connect(item, &QAction::triggered, this, [this, name] { pick_(name); });
    }
    setEnabled(!names_.isEmpty());
}
