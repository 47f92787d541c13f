#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPushButton;
class QTextBrowser;

// Where a window of the given frame size goes beside its owner's frame on a
// screen's available area: to the right of the owner when it fits there,
// else to the left, else on the side with more room, overlapping the owner
// but wholly on the screen. Top edges level with the owner's where the
// screen allows. Returns the frame's top-left corner.
QPoint beside_owner(const QRect& ownerframe, const QSize& frame, const QRect& screen);

// The help viewer: a window of its own showing the program's help file,
// "gnathlp3.hlp" (HTML), found beside the program, in ../share/gnat3 from
// there (where it is installed), or else in the current folder. A missing file is reported in the window itself. Escape and its
// Close button hide it; the owner keeps it for the next time.
class helpwindow : public QWidget {
    Q_OBJECT
public:
    explicit helpwindow(QWidget* owner);

    // Shows the file from its start (its index) and brings the window up;
    // a window that was hidden opens beside its owner.
    void show_index();

    // Where the help file was found; empty when it was not.
    static QString find_help_file();
    // The same for a program in the given folder.
    static QString find_help_file(const QString& programfolder);

    QTextBrowser* browser() const { return browser_; }
    QPushButton* close_button() const { return close_; }

private:
    // Moves (and if need be shrinks) the window beside its owner, on the
    // owner's screen.
    void place_beside_owner();

    QTextBrowser* browser_;
    QPushButton* close_;
};
