#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <map>
#include <memory>

#include "core/random.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "networkfiles/networkfile.hpp"
#include "panes/errorcurveview.hpp"
#include "panes/resultsview.hpp"
#include "panes/weightview.hpp"
#include "session/hintonweights.hpp"

// What the tests of the panes below the template share: curves of known
// errors, a pane painted as a user sees it and its pixels read back, the
// results table's texts, and a count of paints.

inline constexpr std::uint64_t seed = 7;

// A different value for every epoch, to see which epochs were kept.
inline double errorof(std::int32_t epoch) { return 1000.0 / epoch; }

inline std::vector<errorcurve::point> points_of(const std::vector<double>& errors)
{
    std::vector<errorcurve::point> p;
    for (double e : errors)
        p.push_back({static_cast<std::int32_t>(p.size()) + 1, e});
    return p;
}

// A pane of a known size, painted as a user would see it.
inline QImage painted(errorcurveview& view)
{
    view.resize(360, 200);
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    return image;
}

// Pixels of exactly this colour in row y (or column x) between two ends.
inline int pixels_in_row(const QImage& image, int y, int from, int to, const QColor& c)
{
    int n = 0;
    for (int x = from; x <= to; ++x)
        if (image.pixelColor(x, y) == c) ++n;
    return n;
}

inline int pixels_in_column(const QImage& image, int x, int from, int to, const QColor& c)
{
    int n = 0;
    for (int y = from; y <= to; ++y)
        if (image.pixelColor(x, y) == c) ++n;
    return n;
}

// The rows within the plot where most of a line of this colour lies.
inline std::vector<int> rows_with_line(const QImage& image, const QRect& plot, const QColor& c)
{
    std::vector<int> rows;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        if (pixels_in_row(image, y, plot.left(), plot.right(), c) > plot.width() / 3)
            rows.push_back(y);
    return rows;
}

inline QStringList headers(const QTableView& t)
{
    QStringList h;
    for (int c = 0; c < t.model()->columnCount(); ++c)
        h << t.model()->headerData(c, Qt::Horizontal).toString();
    return h;
}

inline QString cell(const QTableView& t, int row, const QString& header)
{
    const int c = static_cast<int>(headers(t).indexOf(header));
    return c < 0 ? QStringLiteral("<no column>") : t.model()->index(row, c).data().toString();
}

// Counts the paint events of the widgets it watches.
class paintcounter : public QObject {
public:
    explicit paintcounter(std::map<QObject*, int>& paints) : paints_(paints) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints_[watched];
        return false;
    }

private:
    std::map<QObject*, int>& paints_;
};

class viewswindowtest : public windowtest {
protected:
    const errorcurve& curve() const { return window->curve_pane()->curve(); }
    const QTableView& table() const { return *window->results_pane()->table(); }
    QString summary() const { return window->results_pane()->summary()->text(); }

    // New with the given transfer functions, from a fixed seed.
    void new_net(int in, int hidden, int out, const transferchoice& transfer)
    {
        seed_random(seed);
        work().transferchoice() = transfer;
        windowtest::new_net(in, hidden, out);
    }
};
