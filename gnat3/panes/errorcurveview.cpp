#include "panes/errorcurveview.hpp"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "forms/qtstrings.hpp"
#include "textfiles/numformat.hpp"

namespace {

// Errors of 0 (a perfect epoch) still need a place on a log scale.
constexpr double floorerror = 1e-6;
// Powers of ten up to this far from 1 are written out in full.
constexpr int widest_plain_power = 7;
// Room between the axis ends and the nearest value, in decades: a little
// always, and a share of the span so that it shows on a tall axis too.
constexpr double end_room = 0.05;
constexpr double end_room_share = 0.03;
constexpr int tick_length = 4;
// Points at least this far apart (pixels) are drawn as dots as well.
constexpr double dot_spacing = 6.0;
constexpr double dot_radius = 2.5;

double log_of(double e) { return std::log10(std::max(e, floorerror)); }

int floor_mod(int a, int b) { return ((a % b) + b) % b; }

} // namespace

decaderange error_axis(const std::vector<errorcurve::point>& points, double maxerror)
{
    if (points.empty() && maxerror <= 0) return {0, 1};
    double low = maxerror > 0 ? log_of(maxerror) : log_of(points.front().error);
    double high = low;
    for (const errorcurve::point& q : points) {
        low = std::min(low, log_of(q.error));
        high = std::max(high, log_of(q.error));
    }
    const double room = end_room + end_room_share * (high - low);
    return {static_cast<int>(std::floor(low - room)), static_cast<int>(std::ceil(high + room))};
}

QString decade_label(int power)
{
    if (power > widest_plain_power || power < -widest_plain_power)
        return QStringLiteral("1e") + QString::number(power);
    if (power >= 0) return QStringLiteral("1") + QString(power, QLatin1Char('0'));
    return QStringLiteral("0.") + QString(-power - 1, QLatin1Char('0')) + QLatin1Char('1');
}

epochrange epoch_axis(const std::vector<errorcurve::point>& points)
{
    if (points.empty()) return {0.5, 1.5};
    // The check line may cover fewer epochs than the training line.
    const auto [first, last] = std::ranges::minmax_element(
        points, {}, [](const errorcurve::point& q) { return q.epoch; });
    return {first->epoch - 0.5, last->epoch + 0.5};
}

double curvelayout::x_of(double epoch) const
{
    return plot.left() + (epoch - epochs.first) / (epochs.last - epochs.first) * plot.width();
}

double curvelayout::y_of(double error) const
{
    return plot.bottom() -
           (log_of(error) - errors.bottom) / (errors.top - errors.bottom) * plot.height();
}

std::vector<errorcurve::point> shown_points(const std::vector<errorcurve::point>& points,
                                            curvescale scale, bool check)
{
    std::vector<errorcurve::point> shown;
    shown.reserve(points.size());
    for (errorcurve::point q : points) {
        const double e = scale == curvescale::summed ? (check ? q.checkerror : q.error)
                                                     : (check ? q.checkmse : q.mse);
        if (std::isnan(e)) continue;
        q.error = e;
        shown.push_back(q);
    }
    return shown;
}

errorcurveview::errorcurveview(const errorcurve& curve, QWidget* parent)
    : QWidget(parent), curve_(curve)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* mse = new QAction(QStringLiteral("Mean squared error"), this);
    mse->setCheckable(true);
    connect(mse, &QAction::toggled, this, [this](bool on) {
        set_scale(on ? curvescale::mean_squared : curvescale::summed);
    });
    addAction(mse);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void errorcurveview::set_scale(curvescale scale)
{
    scale_ = scale;
    painted_ = ~std::uint64_t{0};
    update();
}

void errorcurveview::refresh()
{
    if (curve_.changes() == painted_) return;
    pace_.request(*this);
}

curvelayout errorcurveview::curve_layout() const
{
    const std::vector<errorcurve::point> drawn = curve_.drawn();
    std::vector<errorcurve::point> both = shown_points(drawn, scale_, false);
    const std::vector<errorcurve::point> checks = shown_points(drawn, scale_, true);
    both.insert(both.end(), checks.begin(), checks.end());
    return layout_for(both);
}

curvelayout errorcurveview::layout_for(const std::vector<errorcurve::point>& points) const
{
    const QFontMetrics fm = fontMetrics();
    curvelayout l;
    l.errors = error_axis(points, scale_ == curvescale::summed ? curve_.maxerror() : 0.0);
    l.epochs = epoch_axis(points);
    const int above = fm.height() + 6, below = fm.height() + 8;
    const int plotheight = std::max(height() - above - below, 1);
    // Every decade has a tick; labels go on every k-th, as many as fit.
    const int decades = l.errors.top - l.errors.bottom;
    const double spacing = static_cast<double>(plotheight) / decades;
    const int every = std::max(1, static_cast<int>(std::ceil((fm.height() + 2) / spacing)));
    for (int d = l.errors.bottom; d <= l.errors.top; ++d)
        if (floor_mod(d, every) == 0) l.labelled.push_back(d);
    if (l.labelled.empty()) l.labelled.push_back(l.errors.bottom);
    for (int d : l.labelled)
        l.labelwidth = std::max(l.labelwidth, fm.horizontalAdvance(decade_label(d)));
    const int left = l.labelwidth + tick_length + 6;
    l.plot = QRect(left, above, std::max(width() - left - 10, 1), plotheight);
    return l;
}

void errorcurveview::paintEvent(QPaintEvent*)
{
    // Timed whole, whichever way the painting ends.
    struct timed {
        refreshpace& pace;
        explicit timed(refreshpace& p) : pace(p) { pace.start(); }
        ~timed() { pace.finish(); }
    } timing(pace_);
    painted_ = curve_.changes();
    const std::vector<errorcurve::point> drawn = curve_.drawn();
    const std::vector<errorcurve::point> points = shown_points(drawn, scale_, false);
    const std::vector<errorcurve::point> checks = shown_points(drawn, scale_, true);
    std::vector<errorcurve::point> both = points;
    both.insert(both.end(), checks.begin(), checks.end());
    const curvelayout l = layout_for(both);
    const QRect& plot = l.plot;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    p.setPen(Qt::black);
    const QString title = scale_ == curvescale::summed
                              ? QStringLiteral("Summed error per epoch (log scale)")
                              : QStringLiteral("Mean squared error per epoch (log scale)");
    p.drawText(QRect(0, 2, width(), fm.height()), Qt::AlignHCenter, title);

    if (points.empty() || plot.width() < 10 || plot.height() < 10) {
        p.setPen(Qt::darkGray);
        p.drawRect(plot);
        return;
    }

    // A light line and a tick at every power of ten, a label where it fits.
    for (int d = l.errors.bottom; d <= l.errors.top; ++d) {
        const int y = static_cast<int>(std::lround(l.y_of(std::pow(10.0, d))));
        p.setPen(QColor(225, 225, 225));
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(Qt::darkGray);
        p.drawLine(plot.left() - tick_length, y, plot.left(), y);
    }
    p.drawRect(plot);
    p.setPen(Qt::black);
    for (int d : l.labelled)
        p.drawText(QRectF(0, l.y_of(std::pow(10.0, d)) - fm.height() / 2.0,
                          plot.left() - tick_length - 2, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, decade_label(d));
    // The first and last epochs under their points, kept within the pane.
    const auto under = [&](double x, const QString& text) {
        const int w = fm.horizontalAdvance(text);
        const int left =
            std::max(0, std::min(static_cast<int>(std::lround(x - w / 2.0)), width() - w));
        p.drawText(QRect(left, plot.bottom() + 4, w, fm.height()), Qt::AlignLeft, text);
    };
    // Epochs are named as Epoch Count names them: of the latest run, whose
    // first epoch is 1; what came before it is the earlier runs'.
    const std::int32_t first = curve_.run_first();
    under(l.x_of(points.back().epoch),
          QStringLiteral("epoch ") + qt_text(format_int(points.back().epoch - first + 1, 0)));
    if (points.size() > 1)
        under(l.x_of(points.front().epoch),
              first > points.front().epoch ? QStringLiteral("earlier runs")
                                           : qt_text(format_int(points.front().epoch - first + 1, 0)));

    p.setClipRect(plot.adjusted(0, 0, 1, 1));
    // Shake and Reset came in after epoch m; a Train began before epoch s.
    const auto vertical = [&](double x) {
        p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    };
    p.setPen(QPen(mark_colour, 1.5));
    for (std::int32_t m : curve_.marks())
        vertical(l.x_of(m + 0.5));
    p.setPen(QPen(runstart_colour, 1.5, Qt::DashLine));
    for (std::int32_t s : curve_.run_starts())
        if (s > points.front().epoch) vertical(l.x_of(s - 0.5));
    // The maximum error: training ends once the summed error falls below it.
    if (curve_.maxerror() > 0 && scale_ == curvescale::summed) {
        p.setPen(QPen(maxerror_colour, 1.5, Qt::DashLine));
        const double y = l.y_of(curve_.maxerror());
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }

    p.setRenderHint(QPainter::Antialiasing);
    draw_line(p, l, checks, check_colour);
    draw_line(p, l, points, curve_colour);
    if (!checks.empty()) {
        // The check line's key, in the plot's top right corner.
        p.setClipping(false);
        const QString key = QStringLiteral("\u2014 check file");
        const QRect box(plot.right() - fm.horizontalAdvance(key) - 8, plot.top() + 2,
                        fm.horizontalAdvance(key) + 6, fm.height());
        p.fillRect(box, Qt::white);
        p.setPen(check_colour);
        p.drawText(box, Qt::AlignCenter, key);
    }
}

void errorcurveview::draw_line(QPainter& p, const curvelayout& l,
                               const std::vector<errorcurve::point>& points,
                               const QColor& colour) const
{
    if (points.empty()) return;
    QPainterPath path;
    path.moveTo(l.x_of(points.front().epoch), l.y_of(points.front().error));
    for (const errorcurve::point& q : points)
        path.lineTo(l.x_of(q.epoch), l.y_of(q.error));
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // A lone epoch, or few and far apart: a line alone would not show them.
    const double apart = l.plot.width() / (l.epochs.last - l.epochs.first);
    if (points.size() == 1 || apart * curve_.stride() >= dot_spacing) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (const errorcurve::point& q : points)
            p.drawEllipse(QPointF(l.x_of(q.epoch), l.y_of(q.error)), dot_radius, dot_radius);
    }
}
