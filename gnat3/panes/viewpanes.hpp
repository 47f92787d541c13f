#pragma once

#include <QObject>
#include <QSize>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "panes/paneexport.hpp"
#include "training/resultstable.hpp"

class QString;
class QTabWidget;
class QTimer;
class QWidget;
class confusionview;
class decisionmapview;
class errorcurveview;
class filechooser;
class netdiagramview;
class prompts;
class resultsview;
class session;
class weightview;

// The panes around the template's area, in three groups that the window
// places: the error curve; the network (its weights, its diagram or its
// decision map, as tabs); in tabs, the results of the last Train or Run and
// their confusion table. All show what the session holds, and all three
// stay in sight during a run.
class viewpanes : public QObject {
    Q_OBJECT
public:
    // stamp gives what the network panes compare to know that the weights
    // may have changed; the panes are made as children of parent, until the
    // window places them.
    viewpanes(const session& work, std::function<std::uint64_t()> stamp, QWidget* parent);

    // The three groups, in the order above.
    std::array<QWidget*, 3> groups() const;
    static constexpr int view_interval = 50; // ms: about 20 repaints a second

    errorcurveview* curve_pane() const { return curve_; }
    // The middle pane: the network's tabs.
    QTabWidget* network_pane() const { return network_; }
    weightview* weight_pane() const { return weights_; }
    netdiagramview* diagram_pane() const { return diagram_; }
    decisionmapview* decision_pane() const { return decision_; }
    resultsview* results_pane() const { return results_; }
    confusionview* confusion_pane() const { return confusion_; }
    // The tabs of the results and the confusion table.
    QTabWidget* results_tabs() const { return resultstabs_; }
    // Brings one of the network's tabs (weights, diagram, decision map) to
    // the front.
    void show_network_pane(QWidget* pane);

    // The results of a Train or Run, in their panes and as the patterns of
    // the diagram and the decision map (with the results' class names, for
    // the map's legend); cleared for a new network.
    void show_results(const QString& title, const resultstable& results,
                      const QString& tip = {});
    void clear_results();
    // The data file was chosen or closed: the decision map reads its
    // patterns afresh at the next refresh.
    void data_file_changed();

    // Every pane gets "Export as PNG..." in its context menu.
    void add_exports(filechooser& chooser, prompts& asker, const exportwriter& write,
                     const std::function<void(const QString&)>& status);

    // Repaints what changed since the last refresh.
    void refresh();
    // During a training run the panes refresh themselves every
    // view_interval ms, each at most at refreshpace's pace.
    void follow_run(bool running);

    // The least room a pane takes: enough to see what it shows.
    static constexpr QSize least_pane_size{120, 80};

private:
    // The diagram shows the pattern selected in the results.
    void select_pattern(int row);

    errorcurveview* curve_;
    QTabWidget* network_;
    weightview* weights_;
    netdiagramview* diagram_;
    decisionmapview* decision_;
    resultsview* results_;
    confusionview* confusion_;
    QTabWidget* resultstabs_;
    // The results' patterns, for the diagram.
    std::shared_ptr<const resultstable> shown_ = std::make_shared<const resultstable>();
    std::function<std::uint64_t()> stamp_;
    QTimer* timer_;
};
