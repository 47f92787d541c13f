/*
 * Times each refresh between start() and finish() on one clock started here; request() either
 * repaints at once or arms a single timer whose repaint comes once next_ is past.
 */
#include "panes/refreshpace.hpp"

#include <QTimer>
#include <QWidget>
#include <algorithm>

refreshpace::refreshpace() { clock_.start(); }

void refreshpace::start() { started_ = clock_.nsecsElapsed(); }

void refreshpace::finish()
{
    const std::int64_t end = clock_.nsecsElapsed();
    // A refresh of 10 ms gives max(19 × 10, 100) = 190 ms before the next may begin.
    next_ = end + std::max(cost_share * (end - started_), std::int64_t{least_wait_ms} * 1'000'000);
}

void refreshpace::request(QWidget& pane)
{
    if (!pane.isVisible()) return; // drawn when it comes forward
    const std::int64_t wait = next_ - clock_.nsecsElapsed();
    if (!paced_ || wait <= 0) {
        pane.update();
        return;
    }
    if (waiting_) return;
    waiting_ = true;
    QTimer::singleShot(static_cast<int>(wait / 1'000'000) + 1, &pane, [this, &pane] {
        waiting_ = false;
        pane.update();
    });
}
