#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "panes/refreshpace.hpp"
#include "session/netactivations.hpp"

class feedforward;

// A pane that draws the network into an image and shows that image until
// the network may have changed: a repaint that the window's stacking or an
// exposure asks for costs a copy, and the drawing itself happens only when
// the weights' stamp moved (or the pane's size or content did) and the pane
// is in sight. A pane behind another tab is drawn when it comes forward.
// During a training run the drawings keep the pace of refreshpace: copy,
// layout, drawing and paint together take at most about 5% of the run.
class cachedpane : public QWidget {
    Q_OBJECT
public:
    // source gives the network to draw (or none) at each drawing, so that the
    // pane never holds a network that the window has dropped.
    explicit cachedpane(std::function<const feedforward*()> source, QWidget* parent = nullptr);

    // Draws again at the next paint when stamp differs from the last one:
    // the window's count of what may have changed the weights.
    void refresh(std::uint64_t stamp);
    // Draws again at the next paint: what the pane shows besides the
    // network changed.
    void invalidate();
    // During a run the pane redraws at refreshpace's pace; otherwise at once.
    void set_paced(bool paced) { pace_.set_paced(paced); }

    // How often the pane drew itself: tests see that a hidden pane does not.
    int drawings() const { return drawings_; }

protected:
    // The network drawn, or none.
    const feedforward* source() const { return source_ ? source_() : nullptr; }
    void paintEvent(QPaintEvent* event) override;
    // Draws the whole pane (of size()) for a copy of the network's weights;
    // without a network the pane says so itself.
    virtual void draw(QPainter& p, const netactivations& net) = 0;
    // The pane drew "No network": what it kept of the network before (for
    // its tooltips) goes.
    virtual void forget() {}
    // Whether a layout made for the network's shape, the pane's size and a
    // font of this line height must be made again for this copy: true once
    // after any of them changed, and after "No network".
    bool shape_changed(const netactivations& copy, int line);

private:
    std::function<const feedforward*()> source_;
    netactivations copy_; // the weights drawn, its storage kept between drawings
    std::uint64_t stamp_ = ~std::uint64_t{0};
    bool stale_ = true;
    QImage image_;
    int drawings_ = 0;
    refreshpace pace_;
    struct shapekey {
        std::vector<int> sizes;
        int width = 0, height = 0, line = 0;
        bool operator==(const shapekey&) const = default;
    };
    shapekey laidout_; // what the pane's layout was last made for
};
