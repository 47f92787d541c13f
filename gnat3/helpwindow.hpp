#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The help viewer: a window of its own showing the program's help file,
// "gnathlp3.hlp" (HTML), found beside the program or else in the current
// folder. A missing file is reported in the window itself.
class helpwindow : public QWidget {
    Q_OBJECT
public:
    explicit helpwindow(QWidget* owner);

    // Shows the file from its start (its index) and brings the window up.
    void show_index();

    // Where the help file was found; empty when it was not.
    static QString find_help_file();

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};
