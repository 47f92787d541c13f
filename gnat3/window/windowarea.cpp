#include "window/windowarea.hpp"

#include <QScreen>
#include <QHBoxLayout>
#include <QVBoxLayout>

windowarea::windowarea(QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), top_(new QHBoxLayout),
      template_(new QWidget(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    top_->setContentsMargins(0, 0, 0, 0);
    top_->addWidget(template_, 0, Qt::AlignLeft | Qt::AlignTop);
    top_->addStretch(1);
    layout_->addLayout(top_);
}

void windowarea::set_side(QWidget* side)
{
    top_->insertWidget(1, side);
    side->setMaximumHeight(template_->maximumHeight());
}

void windowarea::fit_template(QSize size) { template_->setFixedSize(size); }

void windowarea::set_panes(QWidget* panes) { layout_->addWidget(panes, 1); }

void windowarea::fit_window(QWidget& window, QSize available)
{
    const QSize least = window.minimumSizeHint();
    window.resize(start_size(least + QSize(pane_room_width, pane_room_height), least, available));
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
