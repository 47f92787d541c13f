#pragma once

#include <QWidget>
#include <cstdint>

#include "errorcurve.hpp"

// The error curve pane: the summed error of each epoch on a logarithmic
// scale, the maximum-error line, and a mark where Shake or Reset was pressed.
class errorcurveview : public QWidget {
    Q_OBJECT
public:
    // curve is the session's, which outlives the view.
    explicit errorcurveview(const errorcurve& curve, QWidget* parent = nullptr);

    const errorcurve& curve() const { return curve_; }
    // Schedules a repaint when the curve changed since the last one.
    void refresh();

    QSize sizeHint() const override { return {360, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const errorcurve& curve_;
    std::uint64_t painted_ = ~std::uint64_t{0}; // curve_.changes() when last painted
};
