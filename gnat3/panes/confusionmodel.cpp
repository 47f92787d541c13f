/*
 * Adapts a confusiontable to a Qt table model: a row per desired class, a column per chosen class,
 * and a last column for the share chosen right. show swaps in a new table inside a model reset, so
 * attached views ask for everything again. data and headerData turn 0-based indices into the
 * table's 1-based class numbers.
 */
#include "panes/confusionmodel.hpp"

#include <QColor>
#include <QFont>

#include "forms/qtstrings.hpp"
#include "textfiles/numformat.hpp"

namespace {

QString percent(double share) { return qt_text(format_real(100.0 * share, 0, 1)) + '%'; }

} // namespace

void confusionmodel::show(const confusiontable& table)
{
    beginResetModel();
    table_ = table;
    endResetModel();
}

int confusionmodel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invalid root has rows.
    return parent.isValid() ? 0 : table_.classes();
}

int confusionmodel::columnCount(const QModelIndex& parent) const
{
    // An empty table has no columns at all, not even the share column.
    return parent.isValid() || table_.classes() == 0 ? 0 : table_.classes() + 1;
}

QVariant confusionmodel::data(const QModelIndex& index, int role) const
{
    const int n = table_.classes();
    const int d = index.row() + 1;
    const int c = index.column() + 1; // n + 1: the share
    if (!index.isValid() || d > n || c > n + 1) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    // For n = 3, column index 3 gives c = 4, the share column.
    if (c == n + 1) {
        // A class with no patterns shows "-" rather than a share over zero.
        if (role == Qt::DisplayRole)
            return table_.patterns_of_class(d) > 0 ? percent(table_.share_right(d))
                                                   : QStringLiteral("-");
        if (role == Qt::ToolTipRole)
            return QStringLiteral("%1 of %2 patterns of this class chosen right")
                .arg(table_.count(d, d))
                .arg(table_.patterns_of_class(d));
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return qt_text(format_int(table_.count(d, c), 0));
    case Qt::FontRole: {
        // The diagonal is what was classified right; the rest stands out
        // where it is not empty.
        QFont font;
        font.setBold(d == c);
        return font;
    }
    case Qt::ForegroundRole:
        if (d != c && table_.count(d, c) > 0) return QColor(0xc0, 0x20, 0x20);
        return {};
    default: return {};
    }
}

QVariant confusionmodel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int n = table_.classes();
    if (role != Qt::DisplayRole || section < 0) return {};
    // Horizontal section n is the share column; a vertical section n is past the last row and
    // falls through to the empty answer.
    if (orientation == Qt::Horizontal && section == n) return QStringLiteral("Right");
    const auto k = static_cast<std::size_t>(section);
    if (section >= n || k >= table_.labels().size()) return {};
    return qt_text(table_.labels()[k]);
}
