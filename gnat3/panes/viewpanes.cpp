#include "panes/viewpanes.hpp"

#include <QCheckBox>
#include <QTabWidget>
#include <QTimer>

#include "panes/confusionview.hpp"
#include "panes/decisionmapview.hpp"
#include "panes/errorcurveview.hpp"
#include "panes/netdiagramview.hpp"
#include "panes/paneexport.hpp"
#include "panes/resultsview.hpp"
#include "panes/weightview.hpp"
#include "session/session.hpp"
#include "training/confusiontable.hpp"

viewpanes::viewpanes(const session& work, std::function<std::uint64_t()> stamp, QWidget* parent)
    : QObject(parent), curve_(new errorcurveview(work.curve(), parent)),
      network_(new QTabWidget(parent)),
      weights_(new weightview([&work] { return work.network(); }, network_)),
      diagram_(new netdiagramview([&work] { return work.network(); }, network_)),
      decision_(new decisionmapview([&work] { return work.network(); },
                                    [&work] { return work.files().datafilename(); }, network_)),
      results_(new resultsview(parent)), confusion_(new confusionview(parent)),
      resultstabs_(new QTabWidget(parent)), stamp_(std::move(stamp)), timer_(new QTimer(this))
{
    resultstabs_->addTab(results_, QStringLiteral("Results"));
    resultstabs_->addTab(confusion_, QStringLiteral("Confusion"));
    resultstabs_->setDocumentMode(true); // no frame of its own among the panes
    // "Only wrong" in the tabs' corner, beside the tab it filters, so that
    // the results' summary has the pane's whole width and leaves more rows
    // in sight.
    QCheckBox* onlywrong = results_->only_wrong();
    resultstabs_->setCornerWidget(onlywrong);
    connect(resultstabs_, &QTabWidget::currentChanged, onlywrong, [this, onlywrong] {
        onlywrong->setVisible(resultstabs_->currentWidget() == results_);
    });
    // A click in the confusion table shows its patterns among the results.
    connect(confusion_, &confusionview::patterns_chosen, this,
            [this](const std::vector<int>& rows) {
                results_->select_patterns(rows);
                resultstabs_->setCurrentWidget(results_);
            });
    timer_->setInterval(view_interval);
    connect(timer_, &QTimer::timeout, this, &viewpanes::refresh);
    setObjectName(QStringLiteral("panes"));
    network_->setDocumentMode(true);
    network_->addTab(weights_, QStringLiteral("Weights"));
    network_->addTab(diagram_, QStringLiteral("Diagram"));
    network_->addTab(decision_, QStringLiteral("Decision map"));
    // Every pane keeps its least room; a tab group adds its bar to its panes'.
    for (QWidget* pane : std::initializer_list<QWidget*>{curve_, weights_, diagram_, decision_,
                                                         results_, confusion_})
        pane->setMinimumSize(least_pane_size);
    connect(results_, &resultsview::pattern_selected, this, &viewpanes::select_pattern);
}

std::array<QWidget*, 3> viewpanes::groups() const { return {curve_, network_, resultstabs_}; }

void viewpanes::show_network_pane(QWidget* pane) { network_->setCurrentWidget(pane); }

void viewpanes::show_results(const QString& title, const resultstable& results,
                             const QString& tip)
{
    // Kept before the results pane shows them: it selects their first row.
    // One copy, shared by the panes that keep them.
    shown_ = std::make_shared<const resultstable>(results);
    decision_->show_patterns(shown_);
    if (results.rows().empty()) diagram_->clear_pattern();
    results_->show_results(title, shown_, tip);
    confusion_->show_table(confusiontable(results));
}

void viewpanes::clear_results()
{
    shown_ = std::make_shared<const resultstable>();
    diagram_->clear_pattern();
    decision_->clear_patterns();
    results_->clear_results();
    confusion_->show_table(confusiontable());
}

void viewpanes::data_file_changed() { decision_->data_file_changed(); }

void viewpanes::select_pattern(int row)
{
    const auto& rows = shown_->rows();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return;
    diagram_->show_pattern(row, static_cast<int>(rows.size()),
                           rows[static_cast<std::size_t>(row)].inputs);
}

void viewpanes::add_exports(filechooser& chooser, prompts& asker, const exportwriter& write,
                            const std::function<void(const QString&)>& status)
{
    for (QWidget* pane : std::initializer_list<QWidget*>{curve_, weights_, diagram_, decision_,
                                                         results_, confusion_})
        add_png_export(*pane, chooser, asker, write, status);
}

void viewpanes::refresh()
{
    curve_->refresh();
    const std::uint64_t stamp = stamp_();
    weights_->refresh(stamp);
    diagram_->refresh(stamp);
    decision_->prepare();
    decision_->refresh(stamp);
}

void viewpanes::follow_run(bool running)
{
    // A run's panes keep a pace that leaves it 95% of the thread; the
    // pictures after it come at once.
    curve_->set_paced(running);
    weights_->set_paced(running);
    diagram_->set_paced(running);
    decision_->set_paced(running);
    if (running)
        timer_->start();
    else
        timer_->stop();
}
