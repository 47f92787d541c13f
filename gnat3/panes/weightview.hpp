#pragma once

#include "panes/cachedpane.hpp"
#include "session/hintonweights.hpp"

// The weights as a Hinton diagram: one square per weight, its area in
// proportion to the magnitude, white for positive and black for negative;
// one block per pair of adjacent layers side by side, input -> hidden on the
// left and -> output on the right, each with the bias as its last column.
// Each receiving neuron is a row. The weight under the mouse, with its
// neurons, is the pane's tooltip. The cells are laid out once per shape of
// network and size of pane; each drawing fills them from the copy of the
// weights.
class weightview : public cachedpane {
    Q_OBJECT
public:
    using cachedpane::cachedpane;

    // The tooltip at a point of the pane: the weight last painted there, or
    // empty.
    QString tip_at(QPoint at) const;
    // Where the blocks and cells were last drawn, with their weights.
    const hintonlayout& layout() const { return shown_; }

    QSize sizeHint() const override { return {360, 200}; }

protected:
    bool event(QEvent* event) override;
    void draw(QPainter& p, const netactivations& copy) override;
    void forget() override;

private:
    hintonlayout shown_; // as last drawn, for the tooltips
};
