#pragma once

#include <QSize>
#include <QWidget>

class QScreen;
class QHBoxLayout;
class QVBoxLayout;

// The main window's client: the template's area on top, kept at its design
// size and anchored top-left, and the panes below, which take all the room
// the window has beyond it (a larger window widens and heightens the panes
// only). No handle between the two: the template's area cannot shrink, so
// the room to share is the panes' own, shared by their splitter.
class windowarea : public QWidget {
    Q_OBJECT
public:
    explicit windowarea(QWidget* parent);

    // Where the template's controls are built.
    QWidget* template_area() const { return template_; }
    // The template's size in pixels, which its area keeps from now on.
    void fit_template(QSize size);
    // The panes, below the template's area.
    void set_panes(QWidget* panes);
    // A widget of the window's own beside the template's area, as high as it.
    void set_side(QWidget* side);

    // Sizes window (whose client this is) for a screen whose available area
    // is available (logical pixels): room for the panes, within the screen.
    void fit_window(QWidget& window, QSize available);
    static constexpr int pane_room_width = 480;  // beyond the template's width
    static constexpr int pane_room_height = 280; // beyond the panes' least height

private:
    QVBoxLayout* layout_;
    QHBoxLayout* top_;
    QWidget* template_;
};

// Room kept for a window manager's title bar, which the screen's available
// area still includes (logical pixels).
constexpr int title_bar_allowance = 40;

// The window's size at start: good, but no larger than the screen's
// available area leaves room for, and no smaller than minimum.
QSize start_size(QSize good, QSize minimum, QSize available);
QSize start_size(QSize good, QSize minimum, const QScreen* screen);
