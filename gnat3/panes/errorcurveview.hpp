#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "panes/refreshpace.hpp"
#include "training/errorcurve.hpp"

// The powers of ten at the bottom and top of the error axis (bottom < top).
struct decaderange {
    int bottom;
    int top;
};

// The error axis of these points and this maximum error (0: no line): whole
// decades, every point and the maximum-error line inside and clear of both
// ends, so that neither hides in the frame.
decaderange error_axis(const std::vector<errorcurve::point>& points, double maxerror);

// 10^power as an axis label, every one written the same way: "1000", "10",
// "1", "0.1", "0.001"; beyond ten million either way "1e8", "1e-8".
QString decade_label(int power);

// The epochs at the left and right edges of the plot: half an epoch beyond
// the first and last drawn, so that a single epoch sits in the middle.
struct epochrange {
    double first;
    double last;
};
epochrange epoch_axis(const std::vector<errorcurve::point>& points);

// The pane's colours, named so that tests can find what was painted.
inline const QColor curve_colour{0, 70, 200};
inline const QColor maxerror_colour{200, 0, 0};
inline const QColor mark_colour{230, 140, 0};    // Shake and Reset
inline const QColor runstart_colour{0, 150, 60}; // a later Train's first epoch
inline const QColor check_colour{150, 0, 170};   // the check file's error

// Where the pane draws, for its present size, font and curve.
struct curvelayout {
    QRect plot;                // inside the frame
    decaderange errors{0, 1};  // the vertical axis
    epochrange epochs{0, 1};   // the horizontal axis
    std::vector<int> labelled; // the decades with a label (every decade has a tick)
    int labelwidth = 0;        // room left of the plot for the labels

    double x_of(double epoch) const;
    double y_of(double error) const;
};

// Which error the curve shows.
enum class curvescale { summed, mean_squared };

// The points with the error shown on the scale: the training error, or with
// check the check file's; points without that figure are left out.
std::vector<errorcurve::point> shown_points(const std::vector<errorcurve::point>& points,
                                            curvescale scale, bool check);

// The error curve pane: the summed error (or the mean squared error) of each
// epoch on a logarithmic scale, the check file's as a second line, the
// maximum-error line, a mark where Shake or Reset was pressed and one where a
// later Train began. Its context menu switches the scale.
class QPainter;

class errorcurveview : public QWidget {
    Q_OBJECT
public:
    // curve is the session's, which outlives the view.
    explicit errorcurveview(const errorcurve& curve, QWidget* parent = nullptr);

    const errorcurve& curve() const { return curve_; }
    // Schedules a repaint when the curve changed since the last one.
    void refresh();
    // During a run the curve repaints at refreshpace's pace; otherwise at
    // once.
    void set_paced(bool paced) { pace_.set_paced(paced); }

    curvelayout curve_layout() const;
    curvescale scale() const { return scale_; }
    void set_scale(curvescale scale);

    QSize sizeHint() const override { return {360, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The layout for the points drawn (training and check lines together).
    curvelayout layout_for(const std::vector<errorcurve::point>& points) const;
    void draw_line(QPainter& p, const curvelayout& l, const std::vector<errorcurve::point>& points,
                   const QColor& colour) const;
    curvescale scale_ = curvescale::summed;

    const errorcurve& curve_;
    std::uint64_t painted_ = ~std::uint64_t{0}; // curve_.changes() when last painted
    refreshpace pace_;
};
