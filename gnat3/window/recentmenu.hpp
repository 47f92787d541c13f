#pragma once

#include <QMenu>
#include <QStringList>
#include <functional>

// A submenu of the files used last, the latest first, at most `most` of
// them; picking one hands its name on. Greyed while it is empty.
class recentmenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int most = 6;

    recentmenu(const QString& title, std::function<void(const QString&)> pick, QWidget* parent);

    const QStringList& names() const { return names_; }
    // The list as kept between runs (cut to the most it holds).
    void set_names(const QStringList& names);
    // path goes to the top (once).
    void add(const QString& path);
    void remove(const QString& path);

private:
    void rebuild();

    QStringList names_; // absolute paths, the latest first
    std::function<void(const QString&)> pick_;
};
