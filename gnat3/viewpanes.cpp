/*
 * Builds a horizontal splitter that holds the error curve, the weight view and a tab widget with
 * the results and confusion panes. A timer calls refresh every view_interval ms, and follow_run
 * starts and stops it. refresh repaints the curve and passes the weight view the current stamp,
 * which tells it whether the weights may have changed. show_results sends one results table to
 * both tabs, and the confusion pane gets a confusiontable built from it. Choosing patterns in the
 * confusion table selects them among the results and brings that tab forward.
 */
#include "viewpanes.hpp"

#include <QTabWidget>
#include <QTimer>

#include "confusiontable.hpp"
#include "confusionview.hpp"
#include "errorcurveview.hpp"
#include "resultsview.hpp"
#include "session.hpp"
#include "weightview.hpp"

// The weight view's lambda captures work by reference, so the session must outlive these panes.
viewpanes::viewpanes(const session& work, std::function<std::uint64_t()> stamp, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), curve_(new errorcurveview(work.curve(), this)),
      weights_(new weightview([&work] { return work.network(); }, this)),
      results_(new resultsview(this)), confusion_(new confusionview(this)),
      resultstabs_(new QTabWidget(this)),
      stamp_(std::move(stamp)), timer_(new QTimer(this))
{
    resultstabs_->addTab(results_, QStringLiteral("Results"));
    resultstabs_->addTab(confusion_, QStringLiteral("Confusion"));
    resultstabs_->setDocumentMode(true); // no frame of its own in the splitter
    // A click in the confusion table shows its patterns among the results.
    connect(confusion_, &confusionview::patterns_chosen, this,
            [this](const std::vector<int>& rows) {
                results_->select_patterns(rows);
                resultstabs_->setCurrentWidget(results_);
            });
    timer_->setInterval(view_interval);
    connect(timer_, &QTimer::timeout, this, &viewpanes::refresh);
    setObjectName(QStringLiteral("panes"));
    // All four panes get least_pane_size (120 by 80) as their minimum, including both tab pages.
    for (QWidget* pane : std::initializer_list<QWidget*>{curve_, weights_, results_, confusion_})
        pane->setMinimumSize(least_pane_size);
    // The tabs take the least room of their panes and their tab bar.
    for (QWidget* pane : std::initializer_list<QWidget*>{curve_, weights_, resultstabs_}) {
        addWidget(pane);
        // Equal factors share extra width evenly: 300 more pixels widen each pane by 100.
        setStretchFactor(indexOf(pane), 1); // a larger window widens all three
    }
}

void viewpanes::refresh()
{
    curve_->refresh();
    // The stamp is read anew on each refresh, so a command or an epoch since the last tick shows
    // up here.
    weights_->refresh(stamp_());
}

void viewpanes::follow_run(bool running)
{
    if (running)
        timer_->start();
    else
        timer_->stop();
}

void viewpanes::show_results(const QString& title, const resultstable& results)
{
    results_->show_results(title, results);
    confusion_->show_table(confusiontable(results));
}

void viewpanes::clear_results()
{
    results_->clear_results();
    confusion_->show_table(confusiontable());
}
