#pragma once

#include <QElapsedTimer>
#include <cstdint>

class QWidget;

// How often a pane repaints during a training run, which shares the GUI
// thread with it. A refresh is timed whole (for a network pane the copy of
// the weights, the layout, the drawing and the picture's paint onto the
// window); after one of t the next waits cost_share * t, and never less than
// least_wait_ms, which also covers what no clock inside the pane sees (the
// window's flush to the screen, the caches the training loses). So a pane
// in front takes at most about 1 / (cost_share + 1) of a run, 5%, however
// large the network. Outside a run a pane repaints at once.
class refreshpace {
public:
    static constexpr std::int64_t cost_share = 19;
    static constexpr int least_wait_ms = 100;

    refreshpace();

    // During a run (paced) or not.
    void set_paced(bool paced) { paced_ = paced; }

    // A refresh begins and ends: finish() sets when the next may begin.
    void start();
    void finish();

    // Repaints pane now, or, while paced, once the wait after the last
    // refresh is over (one repaint however many requests come before).
    void request(QWidget& pane);

private:
    QElapsedTimer clock_;
    std::int64_t started_ = 0; // clock_ ns
    std::int64_t next_ = 0;    // clock_ ns from which the next refresh may begin
    bool paced_ = false;
    bool waiting_ = false; // a repaint is put off until next_
};
