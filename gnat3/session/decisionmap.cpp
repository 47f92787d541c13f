/*
 * Prepares a network's two-input decision map. The range of the patterns' first two inputs is
 * widened by a margin. Patterns are read from the data file, and legend labels are chosen. A grid
 * of side by side cells holds the network's answer at each cell's centre. The answer is the
 * 1-based winning output for classes, or else the first output.
 */
#include "session/decisionmap.hpp"

#include <algorithm>

#include "session/netactivations.hpp"
#include "textfiles/numtoken.hpp"
#include "textfiles/patternread.hpp"
#include "training/linescan.hpp"

inputrange range_of(const std::vector<resultstable::row>& patterns, double margin_share)
{
    // Rows with fewer than two inputs add nothing; if none has two, the default range is returned.
    inputrange r;
    bool any = false;
    for (const resultstable::row& p : patterns) {
        if (p.inputs.size() < 2) continue;
        const double x = p.inputs[0], y = p.inputs[1];
        if (!any) {
            r = {x, x, y, y};
            any = true;
        }
        r.xlow = std::min(r.xlow, x);
        r.xhigh = std::max(r.xhigh, x);
        r.ylow = std::min(r.ylow, y);
        r.yhigh = std::max(r.yhigh, y);
    }
    if (!any) return {};
    const auto widen = [margin_share](double& low, double& high) {
        // A zero span counts as 1: x from 0 to 1 with margin 0.1 becomes -0.1 to 1.1, but all x at
        // 2 becomes 1.9 to 2.1.
        const double span = high > low ? high - low : 1.0;
        low -= margin_share * span;
        high += margin_share * span;
    };
    widen(r.xlow, r.xhigh);
    widen(r.ylow, r.yhigh);
    return r;
}

std::vector<resultstable::row> read_patterns(const std::string& path, int ninput, int noutput)
{
    std::vector<resultstable::row> rows;
    // A line at a time, and only from a regular file: a huge or a blocking
    // file must not hold the window.
    scan_lines(path, [&](std::int32_t line, std::string_view text) {
        if (line <= 2) return true; // the title and the parameters' line
        std::vector<double> values;
        // Numbers are read up to the first token that does not parse, and the rest of the line is
        // dropped.
        for (std::size_t k = 0; k < text.size();) {
            while (k < text.size() && static_cast<unsigned char>(text[k]) <= ' ')
                ++k;
            const std::size_t start = k;
            while (k < text.size() && static_cast<unsigned char>(text[k]) > ' ')
                ++k;
            double v = 0.0;
            if (k == start || !parse_real_token(text.substr(start, k - start), v)) break;
            values.push_back(v);
        }
        // A line with too few numbers for the inputs is skipped. Desired outputs are kept only
        // when all noutput are present.
        if (static_cast<int>(values.size()) < ninput) return true;
        resultstable::row r;
        r.inputs.assign(values.begin(), values.begin() + ninput);
        if (static_cast<int>(values.size()) >= ninput + noutput)
            r.desired.assign(values.begin() + ninput, values.begin() + ninput + noutput);
        rows.push_back(std::move(r));
        // Answers false once max_pattern_lines rows are held.
        return rows.size() < static_cast<std::size_t>(max_pattern_lines);
    });
    return rows;
}

std::vector<std::string> legend_labels(int noutput, const std::vector<std::string>& names)
{
    // The given names are used only when there is exactly one per output; otherwise the labels are
    // "class 1" to "class N".
    if (static_cast<int>(names.size()) == noutput) return names;
    std::vector<std::string> labels;
    for (int k = 1; k <= noutput; ++k)
        labels.push_back("class " + std::to_string(k));
    return labels;
}

decisiongrid::decisiongrid(const netactivations& net, const inputrange& range, int side)
    : range_(range)
{
    // When the network is empty, does not take two inputs, or side is below 1, this returns with
    // no cells.
    if (net.empty() || net.ninput() != 2 || side < 1) return;
    *this = decisiongrid(range, side);
    fill(net);
}

// A negative side is clamped to 0. The centre of each column and row is worked out once here for
// fill to reuse.
decisiongrid::decisiongrid(const inputrange& range, int side)
    : side_(std::max(side, 0)), range_(range)
{
    for (int k = 0; k < side_; ++k) {
        xs_.push_back(x_of(k));
        ys_.push_back(y_of(k));
    }
}

void decisiongrid::fill(const netactivations& net)
{
    noutput_ = net.noutput();
    // Cells are row-major, at row * side + col. Each column gives x and each row gives y.
    cells_.resize(static_cast<std::size_t>(side_ * side_));
    for (int row = 0; row < side_; ++row)
        for (int col = 0; col < side_; ++col) {
            const double input[2] = {xs_[static_cast<std::size_t>(col)],
                                     ys_[static_cast<std::size_t>(row)]};
            // hidden_ and out_ are members, reused for every cell.
            net.outputs(input, hidden_, out_);
            const double answer =
                classes() ? double(std::max_element(out_.begin(), out_.end()) - out_.begin() + 1)
                          : out_[0];
            cells_[static_cast<std::size_t>(row * side_ + col)] = answer;
        }
}

double decisiongrid::x_of(int col) const
{
    // The column's centre: with xlow 0, xhigh 1 and side 4, column 0 is 0.125 and column 3 is
    // 0.875.
    return range_.xlow + (col + 0.5) / side_ * (range_.xhigh - range_.xlow);
}

double decisiongrid::y_of(int row) const
{
    // Rows run downward from yhigh: with ylow 0, yhigh 1 and side 4, row 0 is 0.875.
    return range_.yhigh - (row + 0.5) / side_ * (range_.yhigh - range_.ylow);
}
