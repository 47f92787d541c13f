#pragma once

#include <QSize>
#include <QSplitter>
#include <cstdint>
#include <functional>

class QTabWidget;
class QTimer;
class confusionview;
class errorcurveview;
class resultstable;
class resultsview;
class session;
class weightview;

// The panes below the template's area, side by side: the error curve, the
// weights and, in tabs, the results of the last Train or Run and their
// confusion table, all showing what the session holds. Side by side, each pane has the whole height below the
// template's area, which a 720-pixel screen leaves at little more than 100
// pixels, and all three stay in sight during a run; the user drags the
// handles between them to widen one or to collapse another.
class viewpanes : public QSplitter {
    Q_OBJECT
public:
    // stamp gives what the weight pane compares to know that the weights
    // may have changed.
    viewpanes(const session& work, std::function<std::uint64_t()> stamp, QWidget* parent);
    static constexpr int view_interval = 50; // ms: about 20 repaints a second

    errorcurveview* curve_pane() const { return curve_; }
    weightview* weight_pane() const { return weights_; }
    resultsview* results_pane() const { return results_; }
    confusionview* confusion_pane() const { return confusion_; }
    // The tabs of the results and the confusion table.
    QTabWidget* results_tabs() const { return resultstabs_; }

    // The results of a Train or Run, in both of their panes; cleared for a
    // new network.
    void show_results(const QString& title, const resultstable& results);
    void clear_results();

    // Repaints what changed since the last refresh.
    void refresh();
    // During a training run the panes refresh themselves every
    // view_interval ms.
    void follow_run(bool running);

    // The least room a pane takes: enough to see what it shows.
    static constexpr QSize least_pane_size{120, 80};

private:
    errorcurveview* curve_;
    weightview* weights_;
    resultsview* results_;
    confusionview* confusion_;
    QTabWidget* resultstabs_;
    std::function<std::uint64_t()> stamp_;
    QTimer* timer_;
};
