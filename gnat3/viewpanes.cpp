#include "viewpanes.hpp"

#include <QGridLayout>
#include <QTimer>

#include "errorcurveview.hpp"
#include "resultsview.hpp"
#include "session.hpp"
#include "weightview.hpp"

viewpanes::viewpanes(const session& work, std::function<std::uint64_t()> stamp, QWidget* parent)
    : QWidget(parent), curve_(new errorcurveview(work.curve(), this)),
      weights_(new weightview([&work] { return work.network(); }, this)),
      results_(new resultsview(this)), stamp_(std::move(stamp)), timer_(new QTimer(this))
{
    timer_->setInterval(view_interval);
    connect(timer_, &QTimer::timeout, this, &viewpanes::refresh);
    auto* grid = new QGridLayout(this);
    grid->addWidget(curve_, 0, 0);
    grid->addWidget(weights_, 0, 1);
    grid->addWidget(results_, 1, 0, 1, 2);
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
