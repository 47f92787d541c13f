#include "panes/netdiagramview.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "forms/qtstrings.hpp"
#include "session/netactivations.hpp"
#include "session/netdiagram.hpp"
#include "textfiles/numformat.hpp"

namespace {

constexpr double node_share = 0.62; // of a node's slot, the rest is room between
constexpr double widest_line = 4.0; // pixels, for the largest weight
// Lines below this share of the largest weight are not drawn, nor more than
// most_lines of them: a few hundred crossing lines would hide the strong ones.
constexpr double least_share = 0.05;
constexpr std::size_t most_lines = 120;
constexpr int line_levels = 6; // widths and strengths the lines are drawn in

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

// Where the nodes go: the layers one after the other along the flow (down
// a tall pane, across a wide one), each layer's nodes spread across.
struct placement {
    QRectF area;
    bool across; // layers as rows, inputs at the top
    double node; // a node's diameter

    QPointF centre(int layer, int index, int count) const
    {
        const double flow = (layer + 0.5) / 3.0;
        const double spread = (index + 0.5) / count;
        return across
                   ? QPointF(area.left() + spread * area.width(), area.top() + flow * area.height())
                   : QPointF(area.left() + flow * area.width(),
                             area.top() + spread * area.height());
    }
};

placement place(const netdiagram& d, const QRectF& area)
{
    int room = 1;
    for (int k = 0; k < 3; ++k)
        room = std::max(room, d.at(k).nodes + (d.at(k).has_bias ? 1 : 0));
    const double rows = std::min(area.width() / room, area.height() / 3.0);
    const double columns = std::min(area.height() / room, area.width() / 3.0);
    placement pl{area, rows >= columns, node_share * std::max(rows, columns)};
    pl.node = std::max(pl.node, 3.0);
    return pl;
}

int slots_of(const netdiagram::layer& l) { return l.nodes + (l.has_bias ? 1 : 0); }

// The strongest most_lines weights of the diagram as lines between their
// nodes' centres.
void draw_weights(QPainter& p, const netdiagram& d, const placement& pl)
{
    struct line {
        double share;
        double weight;
        QPointF from, to;
    };
    std::vector<line> lines;
    lines.reserve(most_lines);
    const double largest = d.largest();
    for (int k = 0; k < 2; ++k) {
        const netdiagram::layer& from = d.at(k);
        const netdiagram::layer& to = d.at(k + 1);
        for (int s = 0; s < slots_of(from); ++s)
            for (int r = 0; r < to.nodes; ++r) {
                const double w = d.edge(k, s, r);
                const double share = largest > 0 ? std::fabs(w) / largest : 0.0;
                if (share < least_share) continue;
                lines.push_back(
                    {share, w, pl.centre(k, s, slots_of(from)), pl.centre(k + 1, r, slots_of(to))});
            }
    }
    if (lines.size() > most_lines) {
        std::nth_element(lines.begin(), lines.begin() + most_lines, lines.end(),
                         [](const line& a, const line& b) { return a.share > b.share; });
        lines.resize(most_lines);
    }
    // In a few strengths, each drawn at once with its own pen, the weak ones
    // first so that the strong ones lie on top.
    std::vector<QLineF> batch;
    for (int level = 0; level < line_levels; ++level)
        for (const bool positive : {true, false}) {
            batch.clear();
            for (const line& l : lines)
                if ((l.weight > 0) == positive &&
                    std::min(static_cast<int>(l.share * line_levels), line_levels - 1) == level)
                    batch.emplace_back(l.from, l.to);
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

void netdiagramview::draw(QPainter& p, const netactivations& copy)
{
    const QFontMetrics fm = p.fontMetrics();
    const netdiagram d(copy, pattern_ ? &pattern_->inputs : nullptr);
    QString head =
        pattern_ ? QStringLiteral("Pattern %1 of %2").arg(pattern_->number + 1).arg(pattern_->count)
                 : QStringLiteral("No results: nodes unfilled");
    head += QStringLiteral("; red +, blue \u2212");
    QStringList heads = {head};
    if (const QString note = qt_text(d.grouping_note()); !note.isEmpty()) heads << note;
    p.setPen(palette().text().color());
    int top = 2;
    for (const QString& line : heads) {
        p.drawText(QPointF(4, top + fm.ascent()), fm.elidedText(line, Qt::ElideRight, width() - 8));
        top += fm.height();
    }
    // The layers' names beside their nodes (to the left of a row, above a
    // column).
    const QString names[3] = {QStringLiteral("in"), QStringLiteral("hidden"),
                              QStringLiteral("out")};
    const int namewidth = fm.horizontalAdvance(names[1]) + 6;
    placement pl =
        place(d, QRectF(4 + namewidth, top + 2, width() - 8 - namewidth, height() - top - 6));
    if (!pl.across)
        pl = place(d,
                   QRectF(4, top + 2 + fm.height(), width() - 8, height() - top - 6 - fm.height()));
    for (int k = 0; k < 3; ++k) {
        const QPointF c = pl.centre(k, 0, 1);
        if (pl.across)
            p.drawText(QRectF(4, c.y() - fm.height() / 2.0, namewidth - 4, fm.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, names[k]);
        else
            p.drawText(QRectF(c.x() - 40, pl.area.top() - fm.height(), 80, fm.height()),
                       Qt::AlignCenter, names[k]);
    }

    // The weights first, the nodes over their ends.
    draw_weights(p, d, pl);
    // Lines aliased (wide antialiased lines cost tens of microseconds each),
    // the nodes and their text smooth.
    p.setRenderHint(QPainter::Antialiasing);
    const bool labels =
        pl.node >= fm.height() * 1.5 && pl.node >= fm.horizontalAdvance(QStringLiteral("0.00")) + 2;
    for (int k = 0; k < 3; ++k) {
        const netdiagram::layer& l = d.at(k);
        for (int s = 0; s < slots_of(l); ++s) {
            const QPointF c = pl.centre(k, s, slots_of(l));
            const bool bias = s == l.nodes;
            const double size = bias ? pl.node * 0.7 : pl.node;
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
}
