#pragma once

#include <QColor>
#include <QStringList>
#include <optional>
#include <vector>

#include "panes/cachedpane.hpp"
#include "session/netactivations.hpp"
#include "session/netdiagram.hpp"

// The pane's colours, named so that tests can find what was painted.
inline const QColor positive_weight_colour{200, 40, 30};
inline const QColor negative_weight_colour{30, 90, 210};
inline const QColor positive_output_colour{250, 170, 0};
inline const QColor negative_output_colour{0, 160, 160};

// The network diagram: every layer as nodes (a wide layer in groups),
// the weights as lines, red for positive and blue for negative, wider and
// stronger the larger they are, and each node filled by its output for the
// pattern selected in the results. The pass that fills them runs on a copy
// of the weights, never on the network itself. The line or node under the
// mouse, with its weight or output as drawn, is the pane's tooltip.
class netdiagramview : public cachedpane {
    Q_OBJECT
public:
    using cachedpane::cachedpane;

    // The pattern whose outputs fill the nodes: number (0-based) of count,
    // and its inputs.
    void show_pattern(int number, int count, std::vector<double> inputs);
    // No pattern: the nodes are drawn unfilled.
    void clear_pattern();
    // The pattern shown (0-based), if any.
    std::optional<int> pattern_number() const
    {
        return pattern_ ? std::optional<int>(pattern_->number) : std::nullopt;
    }

    // The tooltip at a point of the pane: the node or line last drawn
    // there, or empty.
    QString tip_at(QPoint at) const;
    // The diagram and where its nodes went, as last drawn.
    const netdiagram& diagram() const { return shown_; }
    const diagramplacement& placement() const { return place_; }

    QSize sizeHint() const override { return {360, 200}; }

protected:
    bool event(QEvent* event) override;
    void draw(QPainter& p, const netactivations& copy) override;
    void forget() override;

private:
    // Lays the diagram out for the copy's shape, the pane's size and the
    // font, unless it already is.
    void lay_out(const netactivations& copy, const QFontMetrics& fm);

    struct selection {
        int number;
        int count;
        std::vector<double> inputs;
    };
    std::optional<selection> pattern_;
    QString note_;      // the grouping note, or empty
    QStringList names_; // the layers' names
    int namewidth_ = 0;
    // As last drawn, for the tooltips: the diagram filled from the copy,
    // where its nodes went, its lines.
    netdiagram shown_;
    diagramplacement place_;
    std::vector<diagramedge> edges_;
};
