/*
 * Keeps the window's state between runs in one QSettings store. The constructor reads the
 * geometry, the splitter state, the chooser's folders and both recent lists. It then hooks the
 * chooser so that each network or data file it remembers joins the matching recent list. save
 * writes the same keys back. Picking a recent entry first checks that the path is still a regular
 * file: if it is, the path goes to the window as if chosen in a dialog; if not, the entry is
 * dropped from its list.
 */
#include "window/windowsettings.hpp"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "forms/ids.hpp"
#include "forms/prompts.hpp"
#include "forms/qtstrings.hpp"
#include "session/filekind.hpp"
#include "window/neuralnetwindow.hpp"
#include "window/recentmenu.hpp"
#include "window/windowarea.hpp"

namespace {

// The constructor and save must use the same keys, or what was kept would never be read back.
const QString geometry_key = QStringLiteral("window/geometry");
const QString panes_key = QStringLiteral("window/panes");
const QString recent_networks_key = QStringLiteral("recent/networks");
const QString recent_data_key = QStringLiteral("recent/data");

// Opened anew on each call by the organisation's and program's names, so reads and writes in
// different methods reach the same store.
QSettings user_settings()
{
    return QSettings(QString::fromLatin1(windowsettings::organisation),
                     QString::fromLatin1(windowsettings::application));
}

// The menu that holds a command's item.
QMenu* menu_of(const QAction* item)
{
    // A null item gives no menu. So does an item that no menu holds, in which case the constructor
    // leaves the recent lists off the File menu. The first QMenu among the item's associated
    // objects wins.
    if (!item) return nullptr;
    for (QObject* holder : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder)) return menu;
    return nullptr;
}

} // namespace

windowsettings::windowsettings(neuralnetwindow& window, windowarea& area, filechooser& chooser,
                               prompts& asker)
    : QObject(&window), window_(window), area_(area), chooser_(chooser), asker_(asker),
      networks_(new recentmenu(
          QStringLiteral("Recen&t networks"),
          [this](const QString& name) { pick(networks_, filechooser::network, name); }, &window)),
      data_(new recentmenu(
          QStringLiteral("Recent &data files"),
          [this](const QString& name) { pick(data_, filechooser::data, name); }, &window))
{
    const QSettings settings = user_settings();
    chooser_.load(settings);
    networks_->set_names(settings.value(recent_networks_key).toStringList());
    data_->set_names(settings.value(recent_data_key).toStringList());
    restore_geometry(settings);
    // From here on, each path the chooser remembers is made absolute and added to the network or
    // data list; other kinds go to neither list.
    chooser_.remembered = [this](filechooser::kind kind, const std::string& path) {
        const QString name = QFileInfo(qt_text(path)).absoluteFilePath();
        if (kind == filechooser::network) networks_->add(name);
        if (kind == filechooser::data) data_->add(name);
    };
    // The recent submenus go at the end of whatever menu holds Exit, after a separator.
    if (QMenu* file = menu_of(window_.menu_item(menu_id::exit))) {
        file->addSeparator();
        file->addMenu(networks_);
        file->addMenu(data_);
    }
}

void windowsettings::restore_geometry(const QSettings& settings)
{
    // If there is no saved geometry, or it cannot be restored, the splitters and the position stay
    // as built.
    if (!window_.restoreGeometry(settings.value(geometry_key).toByteArray())) return;
    // A state of the older layout is not ours: the room is then shared anew.
    area_.restore_state(settings.value(panes_key).toByteArray());
    // A screen smaller than the one the window was closed on (or a lower
    // resolution) must still show the whole window.
    if (const QScreen* screen = window_.screen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = start_size(window_.size(), window_.minimumSizeHint(), screen);
        QPoint at = window_.pos();
        // The left edge is clamped so the window's right edge stays on the available area;
        // std::max stops the range from inverting when the window is wider than the room. Example:
        // room 0..1919, width 800, saved x 1500 gives 1919 - 800 = 1119.
        at.setX(
            std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        at.setY(
            std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
        window_.resize(size);
        window_.move(at);
    }
}

void windowsettings::save() const
{
    QSettings settings = user_settings();
    settings.setValue(geometry_key, window_.saveGeometry());
    settings.setValue(panes_key, area_.splitter_state());
    chooser_.save(settings);
    settings.setValue(recent_networks_key, networks_->names());
    settings.setValue(recent_data_key, data_->names());
}

void windowsettings::pick(recentmenu* list, filechooser::kind kind, const QString& name)
{
    // not_a_regular_file gives a reason, or nothing for a regular file. Only the exact reason
    // "does not exist" picks the "File not found" wording; any other reason is shown after the
    // name.
    if (const auto what = not_a_regular_file(name.toStdString())) {
        const bool gone = *what == "does not exist";
        asker_.message(&window_,
                       gone ? QStringLiteral("File not found") : QStringLiteral("Not a file"),
                       name + (gone ? QStringLiteral(" no longer exists")
                                    : QLatin1Char(' ') + qt_text(*what)) +
                           QStringLiteral("; it is taken off the list."),
                       boxicon::exclamation, boxbuttons::ok);
        // The entry is removed whatever the reason, so it is not offered again until the file is
        // chosen anew.
        list->remove(name);
        return;
    }
    window_.open_as_chosen(kind, name.toStdString());
}
