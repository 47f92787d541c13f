#include "window/windowarea.hpp"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QEvent>
#include <QHBoxLayout>
#include <QIODevice>
#include <QKeySequence>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Where each group goes: beside the template's column or under the
// template's area, and its share of the right column's height at start.
struct place {
    windowarea::group which;
    bool beside;
    int share; // of the right column's height, against the other's
};
constexpr std::array<place, windowarea::group_count> places = {{
    {windowarea::curve, true, 2},
    {windowarea::network, false, 0},
    {windowarea::results, true, 3},
}};

// What splitter_state() writes first, so that a state of another layout
// (the older one splitter of side-by-side panes) is not taken for ours.
constexpr quint32 state_mark = 0x726f6f6d;

const QString enlarge_text = QStringLiteral("&Enlarge pane");
const QString back_text = QStringLiteral("Show &all panes");

// The key's name in a menu item's shortcut column, where the item itself
// has no shortcut: the window's one action has it.
QString with_key(const QString& text)
{
    return text + QLatin1Char('\t') +
           QKeySequence(windowarea::enlarge_key).toString(QKeySequence::NativeText);
}

// The panes of a group: a tab group's pages, or the group itself.
QList<QWidget*> panes_of(QWidget* group)
{
    auto* tabs = qobject_cast<QTabWidget*>(group);
    if (!tabs) return {group};
    QList<QWidget*> pages;
    for (int k = 0; k < tabs->count(); ++k)
        pages << tabs->widget(k);
    return pages;
}

} // namespace

windowarea::windowarea(QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), left_(new QWidget(this)),
      band_(new QWidget(this)), bandrow_(new QHBoxLayout(band_)), template_(new QWidget(band_)),
      columns_(new QSplitter(Qt::Horizontal, this)), beside_(new QSplitter(Qt::Vertical, this)),
      key_(new QAction(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    bandrow_->setContentsMargins(0, 0, 0, 0);
    bandrow_->addWidget(template_, 0, Qt::AlignLeft | Qt::AlignTop);
    bandrow_->addStretch(1);
    band_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(left_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(band_);
    columns_->addWidget(left_);
    columns_->addWidget(beside_);
    columns_->setChildrenCollapsible(false);
    // A larger window widens the right column; the left one keeps its width.
    columns_->setStretchFactor(0, 0);
    columns_->setStretchFactor(1, 1);
    columns_->installEventFilter(this);
    layout_->addWidget(columns_, 1);

    key_->setShortcut(QKeySequence(enlarge_key));
    key_->setShortcutContext(Qt::WindowShortcut);
    connect(key_, &QAction::triggered, this, [this] { toggle(enlarged_ ? enlarged_ : current_); });
    addAction(key_);
    // A pane clicked or given the focus is the one the key enlarges.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (QWidget* g = group_of(now)) current_ = g;
    });
}

void windowarea::fit_template(QSize size)
{
    template_->setFixedSize(size);
    band_->setFixedHeight(size.height());
}

void windowarea::set_side(QWidget* side) { bandrow_->insertWidget(1, side, 0, Qt::AlignTop); }

void windowarea::set_panes(const std::array<QWidget*, group_count>& groups)
{
    groups_ = groups;
    for (const place& p : places) {
        QWidget* g = groups_[p.which];
        if (p.beside) {
            beside_->addWidget(g);
            beside_->setStretchFactor(beside_->indexOf(g), p.share);
        } else {
            static_cast<QVBoxLayout*>(left_->layout())->addWidget(g, 1);
        }
        auto* item = new QAction(with_key(enlarge_text), this);
        connect(item, &QAction::triggered, this, [this, g] { toggle(g); });
        items_[p.which] = item;
        for (QWidget* pane : panes_of(g)) {
            pane->addAction(item);
            // A click on a pane that takes no typing still makes it current.
            if (pane->focusPolicy() == Qt::NoFocus) pane->setFocusPolicy(Qt::ClickFocus);
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(g)) {
            connect(tabs, &QTabWidget::tabBarDoubleClicked, this, [this, g] { toggle(g); });
            connect(tabs, &QTabWidget::tabBarClicked, this, [this, g] { current_ = g; });
            for (int k = 0; k < tabs->count(); ++k)
                tabs->setTabToolTip(
                    k, QStringLiteral("Double-click to give these panes the whole window, and "
                                      "again to bring back the others (%1)")
                           .arg(QKeySequence(enlarge_key).toString(QKeySequence::NativeText)));
        } else {
            g->installEventFilter(this); // its double-click
        }
    }
    current_ = groups_[curve];
}

QWidget* windowarea::group_of(const QWidget* w) const
{
    for (QWidget* g : groups_)
        if (g && w && (g == w || g->isAncestorOf(w))) return g;
    return nullptr;
}

void windowarea::toggle(QWidget* group) { enlarge(group == enlarged_ ? nullptr : group); }

void windowarea::enlarge(QWidget* group)
{
    if (group == enlarged_) return;
    if (!enlarged_) kept_ = {columns_->saveState(), beside_->saveState()};
    enlarged_ = group;
    if (group) current_ = group;
    // The template's band goes; of the right column's groups, all but the
    // one enlarged; and the column that does not hold it.
    bool under = false;
    for (const place& p : places) {
        QWidget* g = groups_[p.which];
        if (p.beside) g->setVisible(!group || g == group);
        if (!p.beside && g == group) under = true;
    }
    band_->setVisible(!group);
    left_->setVisible(!group || under);
    beside_->setVisible(!group || !under);
    if (!group) {
        columns_->restoreState(kept_.value(0));
        beside_->restoreState(kept_.value(1));
        kept_.clear();
    }
    update_items();
}

void windowarea::update_items()
{
    for (int k = 0; k < group_count; ++k)
        if (items_[k])
            items_[k]->setText(with_key(groups_[k] == enlarged_ ? back_text : enlarge_text));
}

void windowarea::fit_window(QWidget& window, QSize available)
{
    shared_ = false;
    const QSize least = window.minimumSizeHint();
    window.resize(start_size(least + QSize(pane_room_width, pane_room_height), least, available));
    // A window already of that size gets no resize to share the room at.
    if (!shared_ && columns_->isVisible()) share_room();
}

void windowarea::share_room()
{
    shared_ = true;
    // The right column's groups by their shares, in their order there.
    QList<int> sizes;
    int whole = 0;
    for (const place& p : places)
        if (p.beside) {
            sizes << p.share;
            whole += p.share;
        }
    const int high = columns_->height() - (sizes.size() - 1) * beside_->handleWidth();
    int left_over = high;
    for (int& size : sizes)
        left_over -= size = high * size / whole;
    sizes.back() += left_over;
    beside_->setSizes(sizes);
    const int left = left_->minimumSizeHint().width();
    columns_->setSizes({left, columns_->width() - columns_->handleWidth() - left});
}

bool windowarea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == columns_ && event->type() == QEvent::Resize && !shared_ && !enlarged_)
        share_room();
    if (watched == groups_[curve] && event->type() == QEvent::MouseButtonDblClick) {
        toggle(groups_[curve]);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QByteArray windowarea::splitter_state() const
{
    const QList<QByteArray> states =
        enlarged_ ? kept_ : QList<QByteArray>{columns_->saveState(), beside_->saveState()};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << state_mark << states;
    return bytes;
}

bool windowarea::restore_state(const QByteArray& state)
{
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 mark = 0;
    QList<QByteArray> states;
    in >> mark;
    if (mark != state_mark) return false;
    in >> states;
    if (in.status() != QDataStream::Ok || states.size() != 2) return false;
    enlarge(nullptr);
    if (!columns_->restoreState(states[0]) || !beside_->restoreState(states[1])) return false;
    shared_ = true;
    return true;
}

QSize start_size(QSize good, QSize minimum, QSize available)
{
    const QSize room = available - QSize(0, title_bar_allowance);
    return good.boundedTo(room).expandedTo(minimum);
}

QSize start_size(QSize good, QSize minimum, const QScreen* screen)
{
    if (!screen) return good.expandedTo(minimum);
    return start_size(good, minimum, screen->availableGeometry().size());
}
