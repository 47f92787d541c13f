#include "panes/weightview.hpp"

#include <QPainter>
#include <algorithm>

#include "backprop/backpropnet.hpp"
#include "session/hintonweights.hpp"

namespace {

constexpr int smallestcell = 3; // pixels; smaller blocks are grouped
constexpr int largestcell = 36;
const QColor background(128, 128, 128);

// Draws a block with its receiving neurons as rows and its senders (bias
// last) as columns, in area.
void draw_block(QPainter& p, const hintonblock& b, const QRectF& area, double cell)
{
    p.fillRect(QRectF(area.topLeft(), QSizeF(b.rows * cell, b.cols * cell)), background);
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.cols; ++c) {
            const double v = b.at(r, c);
            const double side = hinton_side(v, b.largest) * (cell - 1.0);
            if (side <= 0.0) continue;
            const QPointF centre = area.topLeft() + QPointF((r + 0.5) * cell, (c + 0.5) * cell);
            p.fillRect(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                       v > 0 ? Qt::white : Qt::black);
        }
}

} // namespace

weightview::weightview(std::function<const backpropnet*()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void weightview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QFontMetrics fm = p.fontMetrics();
    const backpropnet* net = source_ ? source_() : nullptr;
    const int top = fm.height() + 6;
    if (!net || !net->weights) {
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No network"));
        return;
    }
    // Columns: the senders of both blocks with their bias, and a gap.
    const int cols = (net->ninput + 1) + (net->nhidden + 1);
    const int rows = std::max<int>(net->nhidden, net->noutput);
    const double gap = 12.0;
    const double w = width() - gap - 8.0, h = height() - top - 4.0;
    double cell = std::min({w / cols, h / rows, double{largestcell}});
    cell = std::max(cell, double{smallestcell});
    // Grouped when a cell would be smaller than smallestcell.
    const auto fit = [](double space, double cellsize) {
        return std::max(1, int(space / cellsize));
    };
    const double share = double(net->ninput + 1) / cols;
    const hintonblock first =
        hinton_weights(*net, weightblock::inputhidden, fit(w * share, cell), fit(h, cell));
    const hintonblock second =
        hinton_weights(*net, weightblock::hiddenoutput, fit(w * (1 - share), cell), fit(h, cell));
    const QRectF left(4.0, top, first.rows * cell, first.cols * cell);
    const QRectF right(left.right() + gap, top, second.rows * cell, second.cols * cell);
    draw_block(p, first, left, cell);
    draw_block(p, second, right, cell);
    p.setPen(palette().text().color());
    p.drawText(QPointF(left.left(), fm.ascent() + 2),
               QStringLiteral("input \u2192 hidden, bias last"));
    p.drawText(
        QPointF(std::max(right.left(), left.left() + fm.horizontalAdvance(QStringLiteral(
                                                         "input \u2192 hidden, bias last  "))),
                fm.ascent() + 2),
        QStringLiteral("hidden \u2192 output"));
}
