#include "panes/weightview.hpp"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "backprop/backpropnet.hpp"
#include "forms/qtstrings.hpp"

namespace {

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
        shown_ = hintonlayout();
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No network"));
        return;
    }
    shown_ = hinton_layout(*net, width(), height(), top);
    const double cell = shown_.cell;
    const QRectF left(shown_.left[0], top, shown_.width_of(weightblock::inputhidden),
                      shown_.height_of(weightblock::inputhidden));
    const QRectF right(shown_.left[1], top, shown_.width_of(weightblock::hiddenoutput),
                       shown_.height_of(weightblock::hiddenoutput));
    draw_block(p, shown_.blocks[0], left, cell);
    draw_block(p, shown_.blocks[1], right, cell);
    p.setPen(palette().text().color());
    p.drawText(QPointF(left.left(), fm.ascent() + 2),
               QStringLiteral("input \u2192 hidden, bias last"));
    p.drawText(
        QPointF(std::max(right.left(), left.left() + fm.horizontalAdvance(QStringLiteral(
                                                         "input \u2192 hidden, bias last  "))),
                fm.ascent() + 2),
        QStringLiteral("hidden \u2192 output"));
}

QString weightview::tip_at(QPoint at) const
{
    const auto hit = shown_.at(at.x() + 0.5, at.y() + 0.5);
    if (!hit) return {};
    return qt_text(
        hinton_tip(shown_.blocks[static_cast<int>(hit->block)], hit->block, hit->row, hit->col));
}

bool weightview::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto hit = shown_.at(help->pos().x() + 0.5, help->pos().y() + 0.5);
    if (!hit) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Shown while the mouse stays in the cell; another cell brings its own.
    const double x = shown_.left[static_cast<int>(hit->block)] + hit->row * shown_.cell;
    const double y = shown_.top + hit->col * shown_.cell;
    const QRect cell = QRectF(x, y, shown_.cell, shown_.cell).toAlignedRect();
    QToolTip::showText(help->globalPos(), tip_at(help->pos()), this, cell);
    return true;
}
