#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "session/hintonweights.hpp"

class feedforward;

// The weights as a Hinton diagram: one square per weight, its area in
// proportion to the magnitude, white for positive and black for negative;
// one block per pair of adjacent layers side by side, input -> hidden on the
// left and -> output on the right, each with the bias as its last column.
// Each receiving neuron is a row. The weight under the mouse, with its
// neurons, is the pane's tooltip.
class weightview : public QWidget {
    Q_OBJECT
public:
    // source gives the network to show (or none) at each paint, so that the
    // view never holds a network that the window has dropped.
    explicit weightview(std::function<const feedforward*()> source, QWidget* parent = nullptr);

    // Schedules a repaint when stamp differs from the one of the last
    // refresh: the window's count of what may have changed the weights.
    void refresh(std::uint64_t stamp)
    {
        if (stamp == stamp_) return;
        stamp_ = stamp;
        update();
    }

    // The tooltip at a point of the pane: the weight last painted there, or
    // empty.
    QString tip_at(QPoint at) const;
    // Where the blocks and cells were last painted.
    const hintonlayout& layout() const { return shown_; }

    QSize sizeHint() const override { return {360, 200}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<const feedforward*()> source_;
    std::uint64_t stamp_ = ~std::uint64_t{0};
    hintonlayout shown_; // as last painted, for the tooltips
};
