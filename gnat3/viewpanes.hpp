#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QTimer;
class errorcurveview;
class resultsview;
class session;
class weightview;

// The panes below the template's area: the error curve and the weights side
// by side, the results of the last Train or Run under them, all showing
// what the session holds.
class viewpanes : public QWidget {
    Q_OBJECT
public:
    // stamp gives what the weight pane compares to know that the weights
    // may have changed.
    viewpanes(const session& work, std::function<std::uint64_t()> stamp, QWidget* parent);
    static constexpr int view_interval = 50; // ms: about 20 repaints a second

    errorcurveview* curve_pane() const { return curve_; }
    weightview* weight_pane() const { return weights_; }
    resultsview* results_pane() const { return results_; }

    // Repaints what changed since the last refresh.
    void refresh();
    // During a training run the panes refresh themselves every
    // view_interval ms.
    void follow_run(bool running);

private:
    errorcurveview* curve_;
    weightview* weights_;
    resultsview* results_;
    std::function<std::uint64_t()> stamp_;
    QTimer* timer_;
};
