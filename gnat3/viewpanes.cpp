#include "viewpanes.hpp"

#include <QTimer>

#include "errorcurveview.hpp"
#include "resultsview.hpp"
#include "session.hpp"
#include "weightview.hpp"

viewpanes::viewpanes(const session& work, std::function<std::uint64_t()> stamp, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), curve_(new errorcurveview(work.curve(), this)),
      weights_(new weightview([&work] { return work.network(); }, this)),
      results_(new resultsview(this)), stamp_(std::move(stamp)), timer_(new QTimer(this))
{
    timer_->setInterval(view_interval);
    connect(timer_, &QTimer::timeout, this, &viewpanes::refresh);
    setObjectName(QStringLiteral("panes"));
    for (QWidget* pane : std::initializer_list<QWidget*>{curve_, weights_, results_}) {
        pane->setMinimumSize(least_pane_size);
        addWidget(pane);
        setStretchFactor(indexOf(pane), 1); // a larger window widens all three
    }
}

void viewpanes::refresh()
{
    curve_->refresh();
    weights_->refresh(stamp_());
}

void viewpanes::follow_run(bool running)
{
    if (running)
        timer_->start();
    else
        timer_->stop();
}
