#include "panes/netdiagramview.hpp"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "forms/qtstrings.hpp"
#include "session/netactivations.hpp"
#include "session/netdiagram.hpp"
#include "textfiles/numformat.hpp"

namespace {

constexpr double widest_line = 4.0; // pixels, for the largest weight
constexpr int line_levels = 6;      // widths and strengths the lines are drawn in
constexpr double tip_reach = 4.0;   // pixels from a line that still show its weight

QColor mix(const QColor& from, const QColor& to, double t)
{
    const auto at = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(at(from.red(), to.red()), at(from.green(), to.green()),
                  at(from.blue(), to.blue()));
}

QColor output_fill(double v)
{
    const double t = std::clamp(std::fabs(v), 0.0, 1.0);
    return mix(Qt::white, v < 0 ? negative_output_colour : positive_output_colour, t);
}

QPointF point_of(diagrampoint p) { return {p.x, p.y}; }

// The edges as lines between their nodes' centres.
void draw_weights(QPainter& p, const netdiagram& d, const diagramplacement& pl,
                  const std::vector<diagramedge>& edges)
{
    // In a few strengths, each drawn at once with its own pen, the weak ones
    // first so that the strong ones lie on top.
    std::vector<QLineF> batch;
    for (int level = 0; level < line_levels; ++level)
        for (const bool positive : {true, false}) {
            batch.clear();
            for (const diagramedge& e : edges)
                if ((e.weight > 0) == positive &&
                    std::min(static_cast<int>(e.share * line_levels), line_levels - 1) == level)
                    batch.emplace_back(
                        point_of(pl.centre(e.layer, e.from, d.slot_count(e.layer))),
                        point_of(pl.centre(e.layer + 1, e.to, d.slot_count(e.layer + 1))));
            if (batch.empty()) continue;
            const double share = (level + 1.0) / line_levels;
            QColor c = positive ? positive_weight_colour : negative_weight_colour;
            c.setAlphaF(static_cast<float>(0.2 + 0.8 * share));
            p.setPen(QPen(c, 0.5 + (widest_line - 0.5) * share));
            p.drawLines(batch.data(), static_cast<int>(batch.size()));
        }
}

} // namespace

void netdiagramview::show_pattern(int number, int count, std::vector<double> inputs)
{
    pattern_ = selection{number, count, std::move(inputs)};
    invalidate();
}

void netdiagramview::clear_pattern()
{
    pattern_.reset();
    invalidate();
}

void netdiagramview::lay_out(const netactivations& copy, const QFontMetrics& fm)
{
    if (!shape_changed(copy, fm.height())) return;
    shown_ = netdiagram(copy.sizes());
    note_ = qt_text(shown_.grouping_note());
    // Under the head line and the note.
    const int top = 2 + (note_.isEmpty() ? 1 : 2) * fm.height();
    // The layers' names beside their nodes (to the left of a row, above a
    // column): "in", "hidden", "out", of several hidden layers "h1", "h2" ...
    const int count = shown_.layer_count();
    names_.clear();
    namewidth_ = 0;
    for (int k = 0; k < count; ++k) {
        names_ << (k == 0           ? QStringLiteral("in")
                   : k + 1 == count ? QStringLiteral("out")
                   : count == 3     ? QStringLiteral("hidden")
                                    : QStringLiteral("h%1").arg(k));
        namewidth_ = std::max(namewidth_, fm.horizontalAdvance(names_.back()));
    }
    namewidth_ = std::max(namewidth_, fm.horizontalAdvance(QStringLiteral("hidden"))) + 6;
    place_ = place_diagram(shown_, 4 + namewidth_, top + 2, width() - 8 - namewidth_,
                           height() - top - 6);
    if (!place_.across)
        place_ = place_diagram(shown_, 4, top + 2 + fm.height(), width() - 8,
                               height() - top - 6 - fm.height());
}

void netdiagramview::forget()
{
    shown_ = netdiagram();
    edges_.clear();
}

void netdiagramview::draw(QPainter& p, const netactivations& copy)
{
    const QFontMetrics fm = p.fontMetrics();
    lay_out(copy, fm);
    netdiagram& d = shown_;
    const diagramplacement& pl = place_;
    d.fill(copy, pattern_ ? &pattern_->inputs : nullptr);
    QString head =
        pattern_ ? QStringLiteral("Pattern %1 of %2").arg(pattern_->number + 1).arg(pattern_->count)
                 : QStringLiteral("No results: nodes unfilled");
    head += QStringLiteral("; red +, blue \u2212");
    p.setPen(palette().text().color());
    int top = 2;
    for (const QString& line : {head, note_}) {
        if (line.isEmpty()) continue;
        p.drawText(QPointF(4, top + fm.ascent()), fm.elidedText(line, Qt::ElideRight, width() - 8));
        top += fm.height();
    }
    const int count = d.layer_count();
    for (int k = 0; k < count; ++k) {
        const QPointF c = point_of(pl.centre(k, 0, 1));
        if (pl.across)
            p.drawText(QRectF(4, c.y() - fm.height() / 2.0, namewidth_ - 4, fm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, names_[k]);
        else
            p.drawText(QRectF(c.x() - 40, pl.top - fm.height(), 80, fm.height()), Qt::AlignCenter,
                       names_[k]);
    }

    // The weights first, the nodes over their ends.
    std::vector<diagramedge> edges = drawn_edges(d);
    draw_weights(p, d, pl, edges);
    // Lines aliased (wide antialiased lines cost tens of microseconds each),
    // the nodes and their text smooth.
    p.setRenderHint(QPainter::Antialiasing);
    const bool labels =
        pl.node >= fm.height() * 1.5 && pl.node >= fm.horizontalAdvance(QStringLiteral("0.00")) + 2;
    for (int k = 0; k < count; ++k) {
        const netdiagram::layer& l = d.at(k);
        for (int s = 0; s < d.slot_count(k); ++s) {
            const QPointF c = point_of(pl.centre(k, s, d.slot_count(k)));
            const bool bias = s == l.nodes;
            const double size = bias ? pl.node * diagramplacement::bias_share : pl.node;
            const QRectF box(c.x() - size / 2, c.y() - size / 2, size, size);
            p.setPen(QPen(palette().text().color(), l.grouped() && !bias ? 1.5 : 1.0));
            if (bias) {
                p.setBrush(QColor(220, 220, 220));
                p.drawRect(box);
                if (labels) p.drawText(box, Qt::AlignCenter, QStringLiteral("1"));
                continue;
            }
            const bool filled = d.has_values();
            const double v = filled ? l.values[static_cast<std::size_t>(s)] : 0.0;
            p.setBrush(filled ? QBrush(output_fill(v)) : QBrush(Qt::NoBrush));
            p.drawEllipse(box);
            if (labels && filled) p.drawText(box, Qt::AlignCenter, qt_text(format_real(v, 0, 2)));
        }
    }
    // Kept for the tooltips: what the picture shows, not the network now.
    edges_ = std::move(edges);
}

QString netdiagramview::tip_at(QPoint at) const
{
    if (!source()) return {}; // the pane says "No network"
    const auto hit = diagram_hit(shown_, place_, edges_, {at.x() + 0.5, at.y() + 0.5}, tip_reach);
    if (!hit) return {};
    return qt_text(hit->edge ? edge_tip(shown_, edges_[*hit->edge])
                             : node_tip(shown_, hit->layer, hit->slot));
}

bool netdiagramview::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return cachedpane::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tip_at(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // A small square around the mouse: another line or node nearby brings
    // its own tip.
    const int r = static_cast<int>(tip_reach);
    QToolTip::showText(help->globalPos(), tip, this,
                       QRect(help->pos() - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)));
    return true;
}
