#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QWidget>
#include <array>

class QAction;
class QScreen;
class QSplitter;
class QVBoxLayout;
class QHBoxLayout;

// The main window's client. The template's area stays at its design size,
// anchored top-left, with a widget of the window's own beside it that takes
// the room of its texts; the panes take all the rest:
//
//   +-----------------+---------------+
//   | template | side | error curve   |
//   +-----------------+---------------+
//   | network         | results       |
//   +-----------------+---------------+
//
// A splitter between the two columns and one between the curve and the
// results share the room, which the user drags (the left column never
// narrower than the template's area); a larger window widens the right
// column and heightens every pane. The curve and the results have the
// screen's whole height to share, which the template's height would leave
// too little of on a small screen.
//
// Any group of panes can be enlarged to the whole client area and back: a
// double-click on its tab (on the curve itself), F11 (for the group last
// clicked), or its context menu.
class windowarea : public QWidget {
    Q_OBJECT
public:
    explicit windowarea(QWidget* parent);

    // Where the template's controls are built.
    QWidget* template_area() const { return template_; }
    // The template's size in pixels, which its area keeps from now on.
    void fit_template(QSize size);
    // A widget of the window's own beside the template's area, at the top,
    // as large as its contents ask.
    void set_side(QWidget* side);
    // The panes' groups, placed as drawn above.
    enum group { curve, network, results, group_count };
    void set_panes(const std::array<QWidget*, group_count>& groups);

    // Sizes window (whose client this is) for a screen whose available area
    // is available (logical pixels): room for the panes, within the screen;
    // the room is shared among the panes afresh at the next layout.
    void fit_window(QWidget& window, QSize available);
    static constexpr int pane_room_width = 640;  // beyond the least width
    static constexpr int pane_room_height = 360; // beyond the least height

    // Enlarging: one group alone in the client area, or (none) all back as
    // they were.
    void enlarge(QWidget* group);
    QWidget* enlarged() const { return enlarged_; }
    // The group F11 enlarges: the one last clicked, focused or double-clicked
    // (the curve at first).
    QWidget* current_group() const { return current_; }
    static constexpr auto enlarge_key = Qt::Key_F11;

    // The splitters' sizes as the user left them, the enlarged pane's
    // aside, to be remembered; restore_state puts back what state gives
    // and is false (nothing changed) for a state it does not know.
    QByteArray splitter_state() const;
    bool restore_state(const QByteArray& state);

    // The splitter between the columns and the one between the curve and
    // the results.
    QSplitter* columns() const { return columns_; }
    QSplitter* beside() const { return beside_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The group that holds w, or null.
    QWidget* group_of(const QWidget* w) const;
    void toggle(QWidget* group);
    void enlarge_current();
    // The room of the right column shared between the curve and the
    // results, and the left column as narrow as it may be.
    void share_room();
    void update_items();

    QVBoxLayout* layout_;
    QWidget* left_; // the template's band over the network's group
    QWidget* band_; // the template's area and the side widget
    QHBoxLayout* bandrow_;
    QWidget* template_;
    QSplitter* columns_;
    QSplitter* beside_; // the curve over the results
    std::array<QWidget*, group_count> groups_{};
    std::array<QAction*, group_count> items_{}; // each group's context-menu item
    QAction* key_;                              // F11, for the current group
    QWidget* enlarged_ = nullptr;
    QWidget* current_ = nullptr;
    QList<QByteArray> kept_; // the splitters' states while a group is enlarged
    bool shared_ = false;    // the room was shared or restored
};

// Room kept for a window manager's title bar, which the screen's available
// area still includes (logical pixels).
constexpr int title_bar_allowance = 40;

// The window's size at start: good, but no larger than the screen's
// available area leaves room for, and no smaller than minimum.
QSize start_size(QSize good, QSize minimum, QSize available);
QSize start_size(QSize good, QSize minimum, const QScreen* screen);
