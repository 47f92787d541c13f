#pragma once

#include <QObject>
#include <QString>

#include "forms/filechooser.hpp"

class QSettings;
class neuralnetwindow;
class prompts;
class recentmenu;
class windowarea;

// What the window remembers between runs, in the platform's place for the
// user's settings: its geometry and the panes' splitters, the folders last
// used for networks, data and logs, and the networks and data files used
// last, which the File menu offers again. The training parameters are not
// kept: every run starts from the same values. Nor is the log file: the
// first Train or Run empties it unless Append is ticked, so a log kept from
// an earlier day would be emptied without being chosen; Train and Run offer
// one beside the data file instead.
class windowsettings : public QObject {
    Q_OBJECT
public:
    // Reads what was kept and puts it into the window, the client area's
    // splitters and the chooser, clamping the geometry to the screen; adds
    // the recent lists to the File menu after its items.
    windowsettings(neuralnetwindow& window, windowarea& area, filechooser& chooser, prompts& asker);

    // Writes it all; the window calls this as it closes.
    void save() const;

    // The recent lists' submenus.
    recentmenu* recent_networks() const { return networks_; }
    recentmenu* recent_data() const { return data_; }

    // Whose settings they are: the organisation's and the program's names,
    // which place the file (on Linux ~/.config/gnat/gnat3.conf).
    static constexpr const char* organisation = "gnat";
    static constexpr const char* application = "gnat3";

private:
    void restore_geometry(const QSettings& settings);
    // A recent file goes the way of one chosen in the command's file dialog;
    // one that no longer exists is told and dropped from its list.
    void pick(recentmenu* list, filechooser::kind kind, const QString& name);

    neuralnetwindow& window_;
    windowarea& area_;
    filechooser& chooser_;
    prompts& asker_;
    recentmenu* networks_;
    recentmenu* data_;
};
