/*
 * Draws, for a network of two inputs, the input plane coloured by what the network outputs, the
 * data file's patterns as dots on it, and a class legend when there are several outputs. lay_out
 * rebuilds the grid, texts, plot rectangle and plane image only when the output count, size, line
 * height or pattern counter changed. prepare reads patterns and class names once per file name and
 * output count. It, show_patterns and clear_patterns bump that counter, so the next layout starts
 * over.
 */
#include "panes/decisionmapview.hpp"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "backprop/feedforward.hpp"
#include "forms/qtstrings.hpp"
#include "session/decisionmap.hpp"
#include "session/netactivations.hpp"
#include "textfiles/numformat.hpp"
#include "training/patternlines.hpp"

namespace {

// Ten hues used in a cycle: class 11 gets class 1's hue.
constexpr std::array<QRgb, 10> class_hues = {0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd,
                                             0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};
constexpr double dot_radius = 4.0;
constexpr int legend_chars = 12; // a longer class name is cut short

// Moves each channel the given share toward white: red 200 with share 0.6 becomes 200 + 55 × 0.6 =
// 233.
QColor lighter_by(const QColor& c, double share)
{
    const auto up = [share](int v) { return static_cast<int>(std::lround(v + (255 - v) * share)); };
    return QColor(up(c.red()), up(c.green()), up(c.blue()));
}

QString axis_number(double v) { return qt_text(format_real(v, 0, 2)); }

} // namespace

QColor class_colour(int n, bool strong)
{
    // Class numbers are 1-based; 0 and below take the first hue.
    const QColor c(class_hues[static_cast<std::size_t>(std::max(n - 1, 0)) % class_hues.size()]);
    return strong ? c : lighter_by(c, 0.6);
}

// Values outside 0 to 1 are clamped first.
QColor output_scale_colour(double value)
{
    const double t = std::clamp(value, 0.0, 1.0);
    const QColor low(40, 90, 220), high(220, 40, 40);
    const auto mix = [](const QColor& a, double s) {
        return QColor::fromRgbF(static_cast<float>(a.redF() + (1 - a.redF()) * s),
                                static_cast<float>(a.greenF() + (1 - a.greenF()) * s),
                                static_cast<float>(a.blueF() + (1 - a.blueF()) * s));
    };
    // t = 0.25 gives mix(low, 0.5), halfway from the blue to white; t = 0.75 gives mix(high, 0.5),
    // halfway from the red to white; 0.5 gives white.
    return t < 0.5 ? mix(low, t * 2) : mix(high, (1 - t) * 2);
}

decisionmapview::decisionmapview(std::function<const feedforward*()> source,
                                 std::function<std::string()> datafile, QWidget* parent)
    : cachedpane(std::move(source), parent), datafile_(std::move(datafile))
{
}

void decisionmapview::show_patterns(std::shared_ptr<const resultstable> results)
{
    results_ = std::move(results);
    ++patternchanges_;
    invalidate();
}

void decisionmapview::clear_patterns()
{
    results_.reset();
    readname_.clear(); // a new network or data file: read the file again
    ++patternchanges_;
    invalidate();
}

void decisionmapview::prepare()
{
    const feedforward* net = source();
    // The key joins file name and output count, so the file is read again when either changes; no
    // network gives an empty name.
    const std::string name = datafile_ && net ? datafile_() : std::string();
    const int noutput = net ? net->output_count() : 0;
    const std::string key = name + '\n' + std::to_string(noutput);
    if (key == readname_) return;
    readname_ = key;
    // Only a two-input network has a map to put the patterns on.
    const bool map = !name.empty() && net->input_count() == 2;
    // Patterns are read for 2 inputs and noutput outputs; when no class names come back, the list
    // is left empty.
    read_ = map ? read_patterns(name, 2, noutput) : std::vector<resultstable::row>{};
    readnames_ = map ? read_class_names(name, noutput).value_or(std::vector<std::string>{})
                     : std::vector<std::string>{};
    // Bumping the counter makes lay_out recompute the grid's range from the new patterns.
    ++patternchanges_;
    invalidate();
}

void decisionmapview::lay_out(const netactivations& copy, const QFontMetrics& fm)
{
    // patternchanges_ is part of the key, so new patterns redo the layout even at the same size.
    const layoutkey key{copy.noutput(), width(), height(), fm.height(), patternchanges_};
    if (key == laidout_) return;
    laidout_ = key;
    // The grid's range comes from the patterns, so the plane spans where the data lies.
    grid_ = decisiongrid(range_of(patterns()), grid_side);
    const bool classes = copy.noutput() > 1;
    head_ = classes
                ? QStringLiteral("Plane: class chosen; dots: desired class; input 1 across, 2 up")
                : QStringLiteral("Output: blue 0, white 0.5, red 1; input 1 across, 2 up");
    const inputrange& r = grid_.range();
    labelwidth_ = std::max(fm.horizontalAdvance(axis_number(r.ylow)),
                           fm.horizontalAdvance(axis_number(r.yhigh))) +
                  6;
    // For classes, the legend's column at the right: a swatch and a name,
    // as wide as the longest name up to legend_chars characters.
    labels_ = classes ? legend_labels(copy.noutput(), names()) : std::vector<std::string>{};
    int namewidth = 0;
    for (const std::string& label : labels_)
        namewidth = std::max(namewidth, fm.horizontalAdvance(qt_text(label)));
    namewidth = std::min(namewidth, fm.averageCharWidth() * legend_chars);
    // A swatch of one line height, 6 pixels, the name and 8 more; 0 for a single output, which has
    // no legend.
    legendwidth_ = classes ? fm.height() + 6 + namewidth + 8 : 0;
    // The plot leaves a line plus 6 pixels above for the heading and below for the x labels, and
    // is never under 8 pixels either way.
    plot_ = QRect(labelwidth_, fm.height() + 6, std::max(width() - labelwidth_ - 6 - legendwidth_, 8),
                  std::max(height() - 2 * fm.height() - 12, 8));
    // The plane's shade of every class it may show.
    shades_.clear();
    for (int n = 1; classes && n <= copy.noutput(); ++n)
        shades_.push_back(class_colour(n, false));
    // One pixel per grid cell; drawImage later scales it onto the plot.
    plane_ = QImage(grid_.side(), grid_.side(), QImage::Format_RGB32);
}

void decisionmapview::draw(QPainter& p, const netactivations& copy)
{
    // Cleared on each drawing so the legend texts and area match only what this drawing showed.
    legend_.clear();
    legendarea_ = QRect();
    // A network of another input count gets only a message, and no layout is made.
    if (copy.ninput() != 2) {
        p.drawText(
            rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
            QStringLiteral("The decision map needs a network of two inputs (this one has %1)")
                .arg(copy.ninput()));
        return;
    }
    const QFontMetrics fm = p.fontMetrics();
    lay_out(copy, fm);
    decisiongrid& grid = grid_;
    // The grid is filled from this copy on every drawing, whether the layout changed or not.
    grid.fill(copy);
    p.setPen(palette().text().color());
    p.drawText(QPointF(4, fm.ascent() + 2), fm.elidedText(head_, Qt::ElideRight, width() - 8));
    const inputrange& r = grid.range();
    const QRect& plot = plot_;
    if (grid.classes())
        draw_legend(p, QRect(plot.right() + 9, plot.top(), legendwidth_ - 3, plot.height()),
                    labels_);

    QImage& plane = plane_;
    for (int row = 0; row < grid.side(); ++row)
        for (int col = 0; col < grid.side(); ++col) {
            const double a = grid.at(col, row);
            // With classes, a grid value is a 1-based class number indexing shades_; otherwise it
            // is the output, on the blue-white-red scale.
            plane.setPixelColor(col, row,
                                grid.classes() ? shades_[static_cast<std::size_t>(a) - 1]
                                               : output_scale_colour(a));
        }
    p.drawImage(plot, plane);
    p.drawRect(plot.adjusted(0, 0, -1, -1));

    p.drawText(QRect(0, plot.top(), labelwidth_ - 3, fm.height()), Qt::AlignRight,
               axis_number(r.yhigh));
    p.drawText(QRect(0, plot.bottom() - fm.height(), labelwidth_ - 3, fm.height()), Qt::AlignRight,
               axis_number(r.ylow));
    p.drawText(QPointF(plot.left(), plot.bottom() + 3 + fm.ascent()), axis_number(r.xlow));
    const QString xhigh = axis_number(r.xhigh);
    p.drawText(QPointF(plot.right() - fm.horizontalAdvance(xhigh), plot.bottom() + 3 + fm.ascent()),
               xhigh);

    // The patterns, each at its inputs, coloured by what it should be.
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(plot);
    // Input 1 maps linearly onto the plot: xlow at its left edge, xhigh at its right.
    const auto x_at = [&](double x) {
        return plot.left() + (x - r.xlow) / (r.xhigh - r.xlow) * plot.width();
    };
    // y is flipped so that a larger input 2 lies higher on screen.
    const auto y_at = [&](double y) {
        return plot.top() + (r.yhigh - y) / (r.yhigh - r.ylow) * plot.height();
    };
    p.setPen(QPen(Qt::black, 1.5));
    for (const resultstable::row& pattern : patterns()) {
        // A pattern with fewer than two inputs cannot be placed.
        if (pattern.inputs.size() < 2) continue;
        QColor fill = Qt::white;
        if (grid.classes()) {
            // A pattern without a positive desired class stays a white dot.
            if (const int c = resultstable::desired_class(pattern); c > 0)
                fill = class_colour(c, true);
        } else if (!pattern.desired.empty()) {
            fill = output_scale_colour(pattern.desired[0]);
        }
        p.setBrush(fill);
        p.drawEllipse(QPointF(x_at(pattern.inputs[0]), y_at(pattern.inputs[1])), dot_radius,
                      dot_radius);
    }
}

void decisionmapview::draw_legend(QPainter& p, const QRect& area,
                                  const std::vector<std::string>& labels)
{
    const QFontMetrics fm = p.fontMetrics();
    const int line = fm.height() + 2;
    const int noutput = static_cast<int>(labels.size());
    // As many as fit; the last line then counts the rest.
    const int room = std::max(area.height() / line, 1);
    // With 5 classes and room for 3 lines, 2 names are shown and the third line reads "+3 more".
    const int shown = noutput <= room ? noutput : room - 1;
    const int side = fm.height() - 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < shown; ++k) {
        const int y = area.top() + k * line;
        const QRect swatch(area.left(), y + 1, side, side);
        // The plane's colour with a pattern's dot on it, as the map shows
        // the class.
        p.setPen(QPen(palette().text().color(), 1));
        p.setBrush(class_colour(k + 1, false));
        p.drawRect(swatch);
        p.setBrush(class_colour(k + 1, true));
        p.drawEllipse(QRectF(swatch).center(), dot_radius - 1, dot_radius - 1);
        const QString label = qt_text(labels[static_cast<std::size_t>(k)]);
        // legend_ collects the full label texts, not the elided ones drawn.
        legend_ << label;
        const int x = swatch.right() + 6;
        p.drawText(QRect(x, y, area.right() - x, line), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(label, Qt::ElideRight, area.right() - x));
    }
    if (shown < noutput) {
        legend_ << QStringLiteral("+%1 more").arg(noutput - shown);
        p.drawText(QRect(area.left(), area.top() + shown * line, area.width(), line),
                   Qt::AlignLeft | Qt::AlignVCenter, legend_.back());
    }
    p.restore();
    // legendarea_ covers the lines drawn, the "+ more" line included.
    legendarea_ = QRect(area.left(), area.top(), area.width(), int(legend_.size()) * line);
}
