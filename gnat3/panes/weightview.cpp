#include "panes/weightview.hpp"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "forms/qtstrings.hpp"
#include "session/neuronnames.hpp"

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

// A layer in a block's title: among several hidden layers "h2", so that
// the titles of narrow blocks stay short.
std::string title_of(int layer, int layers)
{
    if (layers < 4 || layer == 0 || layer == layers - 1) return layer_title(layer, layers);
    std::string title(1, 'h');
    title += std::to_string(layer);
    return title;
}

} // namespace

void weightview::draw(QPainter& p, const netactivations& copy)
{
    const QFontMetrics fm = p.fontMetrics();
    const int top = fm.height() + 6;
    if (shape_changed(copy, fm.height()))
        shown_ = hinton_cells(copy.sizes(), width(), height(), top);
    fill_cells(shown_, copy);
    const int layers = copy.layer_count();
    p.setPen(palette().text().color());
    // Each block's title over it, or after the one before where that runs
    // on: a narrow block's title is wider than the block.
    double free = 0.0;
    for (std::size_t g = 0; g < shown_.blocks.size(); ++g) {
        const weightblock which = block_of_gap(static_cast<int>(g));
        const QRectF area(shown_.left[g], top, shown_.width_of(which), shown_.height_of(which));
        draw_block(p, shown_.blocks[g], area, shown_.cell);
        const int from = static_cast<int>(g);
        QString title =
            qt_text(title_of(from, layers) + " \u2192 " + title_of(from + 1, layers));
        if (g == 0) title += QStringLiteral(", bias last");
        const double x = std::max(area.left(), free);
        p.drawText(QPointF(x, fm.ascent() + 2),
                   fm.elidedText(title, Qt::ElideRight, std::max(0, width() - static_cast<int>(x))));
        free = x + fm.horizontalAdvance(title + QStringLiteral("  "));
    }
}

void weightview::forget()
{
    shown_ = hintonlayout();
}

QString weightview::tip_at(QPoint at) const
{
    const auto hit = shown_.at(at.x() + 0.5, at.y() + 0.5);
    if (!hit) return {};
    return qt_text(
        hinton_tip(shown_.blocks[static_cast<std::size_t>(hit->block)], hit->block, hit->row, hit->col));
}

bool weightview::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return cachedpane::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto hit = shown_.at(help->pos().x() + 0.5, help->pos().y() + 0.5);
    if (!hit) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Shown while the mouse stays in the cell; another cell brings its own.
    const double x = shown_.left[static_cast<std::size_t>(hit->block)] + hit->row * shown_.cell;
    const double y = shown_.top + hit->col * shown_.cell;
    const QRect cell = QRectF(x, y, shown_.cell, shown_.cell).toAlignedRect();
    QToolTip::showText(help->globalPos(), tip_at(help->pos()), this, cell);
    return true;
}
