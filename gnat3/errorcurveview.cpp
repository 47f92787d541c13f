/*
 * Paints the error curve on a log scale: whole decades spanning every drawn point and the maximum
 * error, epochs stretched linearly from 1 to the last across the plot, with Shake and Reset marks,
 * the maximum-error line and the curve clipped to it.
 */
#include "errorcurveview.hpp"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "qtstrings.hpp"
#include "textfiles/numformat.hpp"

namespace {

// Errors of 0 (a perfect epoch) still need a place on a log scale.
constexpr double floorerror = 1e-6;

// Clamping to 1e-6 keeps log10 finite: an error of 0 plots at -6, the bottom of its decade.
double log_of(double e) { return std::log10(std::max(e, floorerror)); }

// A value for an axis label: few digits, a point whatever the locale.
QString axis_label(double e) { return qt_text(format_real(e, 0, e >= 10 ? 0 : e >= 0.1 ? 2 : 5)); }

} // namespace

errorcurveview::errorcurveview(const errorcurve& curve, QWidget* parent)
    : QWidget(parent), curve_(curve)
{
    setMinimumSize(240, 150);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void errorcurveview::refresh()
{
    // painted_ starts at the largest value, so a fresh view repaints on its first refresh.
    if (curve_.changes() == painted_) return;
    update();
}

void errorcurveview::paintEvent(QPaintEvent*)
{
    // Recorded even when the plot is too small to draw, so refresh does not keep asking for
    // paints.
    painted_ = curve_.changes();
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    const int left = fm.horizontalAdvance(QStringLiteral("0.00000")) + 8;
    const QRect plot = rect().adjusted(left, fm.height() + 6, -10, -(fm.height() + 8));
    p.setPen(Qt::darkGray);
    p.drawRect(plot);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 2, width(), fm.height()), Qt::AlignHCenter,
               QStringLiteral("Summed error per epoch (log scale)"));
    const std::vector<errorcurve::point> points = curve_.drawn();
    const double maxerror = curve_.maxerror();
    if (points.empty() || plot.width() < 10 || plot.height() < 10) return;

    // The maximum error seeds the range so its line stays inside the plot; with none set, the
    // first point seeds it.
    double low = log_of(maxerror > 0 ? maxerror : points.front().error);
    double high = low;
    for (const errorcurve::point& q : points) {
        low = std::min(low, log_of(q.error));
        high = std::max(high, log_of(q.error));
    }
    // Whole decades with a little room, at least one decade tall.
    low = std::floor(low);
    // E.g. errors from 0.03 to 4 give log values -1.52 to 0.60, so the range is -2 to 1, three
    // decades; a flat curve at 0.5 still gets -1 to 0.
    high = std::max(std::ceil(high), low + 1.0);
    // At least 2 so that a single epoch does not divide by zero; epoch 1 then sits at the left
    // edge.
    const double lastepoch = std::max<double>(curve_.epochs(), 2.0);
    const auto xof = [&](double epoch) {
        return plot.left() + (epoch - 1.0) / (lastepoch - 1.0) * plot.width();
    };
    const auto yof = [&](double e) {
        return plot.bottom() - (log_of(e) - low) / (high - low) * plot.height();
    };

    // Decade lines and labels.
    p.setPen(QColor(225, 225, 225));
    for (double d = low; d <= high + 0.5; d += 1.0) {
        const double y = plot.bottom() - (d - low) / (high - low) * plot.height();
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.setPen(Qt::black);
    for (double d : {low, high})
        p.drawText(QRectF(0, yof(std::pow(10.0, d)) - fm.height() / 2.0, left - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, axis_label(std::pow(10.0, d)));
    p.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), fm.height()), Qt::AlignRight,
               QStringLiteral("epoch ") + qt_text(format_int(curve_.epochs(), 0)));
    p.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), fm.height()), Qt::AlignLeft,
               QStringLiteral("1"));

    // One pixel wider and taller so the last epoch, which xof puts one pixel past plot.right(), is
    // not clipped.
    p.setClipRect(plot.adjusted(0, 0, 1, 1));
    p.setRenderHint(QPainter::Antialiasing);
    // Shake and Reset.
    p.setPen(QPen(QColor(230, 140, 0), 1.5));
    for (std::int32_t m : curve_.marks()) {
        // A mark made before any epoch holds 0 and is drawn at epoch 1.
        const double x = xof(std::max(m, 1));
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    // The maximum error: training ends once the curve falls below it.
    if (maxerror > 0) {
        p.setPen(QPen(QColor(200, 0, 0), 1.5, Qt::DashLine));
        const double y = yof(maxerror);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    QPainterPath path;
    path.moveTo(xof(points.front().epoch), yof(points.front().error));
    for (const errorcurve::point& q : points)
        path.lineTo(xof(q.epoch), yof(q.error));
    p.setPen(QPen(QColor(0, 70, 200), 1.5));
    p.drawPath(path);
}
