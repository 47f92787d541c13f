#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class backpropnet;

// The weights as a Hinton diagram: one square per weight, its area in
// proportion to the magnitude, white for positive and black for negative;
// input -> hidden on the left, hidden -> output on the right, each with the
// bias as its last column. Each receiving neuron is a row.
class weightview : public QWidget {
    Q_OBJECT
public:
    // source gives the network to show (or none) at each paint, so that the
    // view never holds a network that the window has dropped.
    explicit weightview(std::function<const backpropnet*()> source, QWidget* parent = nullptr);

    // Schedules a repaint when stamp differs from the one of the last
    // refresh: the window's count of what may have changed the weights.
    void refresh(std::uint64_t stamp)
    {
        if (stamp == stamp_) return;
        stamp_ = stamp;
        update();
    }

    QSize sizeHint() const override { return {360, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<const backpropnet*()> source_;
    std::uint64_t stamp_ = ~std::uint64_t{0};
};
