// The panes below the template: the error curve's data, the results view
// after Train and Run, and the weights of the Hinton diagram.

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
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

namespace {

constexpr std::uint64_t seed = 7;

// A different value for every epoch, to see which epochs were kept.
double errorof(std::int32_t epoch) { return 1000.0 / epoch; }

std::vector<errorcurve::point> points_of(const std::vector<double>& errors)
{
    std::vector<errorcurve::point> p;
    for (double e : errors)
        p.push_back({static_cast<std::int32_t>(p.size()) + 1, e});
    return p;
}

// A pane of a known size, painted as a user would see it.
QImage painted(errorcurveview& view)
{
    view.resize(360, 200);
    QImage image(view.size(), QImage::Format_RGB32);
    view.render(&image);
    return image;
}

// Pixels of exactly this colour in row y (or column x) between two ends.
int pixels_in_row(const QImage& image, int y, int from, int to, const QColor& c)
{
    int n = 0;
    for (int x = from; x <= to; ++x)
        if (image.pixelColor(x, y) == c) ++n;
    return n;
}

int pixels_in_column(const QImage& image, int x, int from, int to, const QColor& c)
{
    int n = 0;
    for (int y = from; y <= to; ++y)
        if (image.pixelColor(x, y) == c) ++n;
    return n;
}

// The rows within the plot where most of a line of this colour lies.
std::vector<int> rows_with_line(const QImage& image, const QRect& plot, const QColor& c)
{
    std::vector<int> rows;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        if (pixels_in_row(image, y, plot.left(), plot.right(), c) > plot.width() / 3)
            rows.push_back(y);
    return rows;
}

QStringList headers(const QTableWidget& t)
{
    QStringList h;
    for (int c = 0; c < t.columnCount(); ++c)
        h << t.horizontalHeaderItem(c)->text();
    return h;
}

QString cell(const QTableWidget& t, int row, const QString& header)
{
    const int c = static_cast<int>(headers(t).indexOf(header));
    return c < 0 ? QStringLiteral("<no column>") : t.item(row, c)->text();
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

} // namespace

class viewstest : public windowtest {
    Q_OBJECT

    const errorcurve& curve() const { return window->curve_pane()->curve(); }
    const QTableWidget& table() const { return *window->results_pane()->table(); }
    QString summary() const { return window->results_pane()->summary()->text(); }

    // New with the given transfer functions, from a fixed seed.
    void new_net(int in, int hidden, int out, const transferchoice& transfer)
    {
        seed_random(seed);
        work().transferchoice() = transfer;
        windowtest::new_net(in, hidden, out);
    }

private slots:
    // However long the run: at most max_points points, epoch 1 and the latest
    // always drawn, the kept ones evenly spaced and holding their own epoch's
    // error, and never thinner than half the room.
    void curvethinsoldpoints_data()
    {
        QTest::addColumn<int>("epochs");
        QTest::newRow("a few") << 10;
        QTest::newRow("full") << int(errorcurve::max_points);
        QTest::newRow("one past full") << int(errorcurve::max_points) + 1;
        QTest::newRow("five times full and some") << 5 * int(errorcurve::max_points) + 3;
        QTest::newRow("a long run") << 1000003;
    }

    void curvethinsoldpoints()
    {
        QFETCH(int, epochs);
        errorcurve c;
        for (std::int32_t e = 1; e <= epochs; ++e)
            c.append(errorof(e));
        const auto& kept = c.points();
        QVERIFY(kept.size() <= errorcurve::max_points);
        QVERIFY(kept.size() >= std::min<std::size_t>(epochs, errorcurve::max_points / 2));
        QCOMPARE(kept.front().epoch, 1);
        for (std::size_t k = 0; k < kept.size(); ++k) {
            QCOMPARE(kept[k].error, errorof(kept[k].epoch));
            if (k > 0) QCOMPARE(kept[k].epoch - kept[k - 1].epoch, c.stride());
        }
        // No epoch on the stride is missing at the end either.
        QVERIFY(kept.back().epoch + c.stride() > epochs);
        if (epochs <= int(errorcurve::max_points)) QCOMPARE(kept.size(), std::size_t(epochs));
        const auto drawn = c.drawn();
        QCOMPARE(drawn.back().epoch, epochs);
        QCOMPARE(drawn.back().error, errorof(epochs));
        QCOMPARE(c.epochs(), epochs);
    }

    // Trains on the same network go on from each other: epochs count across
    // them, each start is kept, the point where a run ended stays drawn
    // though it lies off the stride, every epoch on the stride is kept, and
    // none of it moves the points' storage (append must not allocate).
    void curverunsgoon_data()
    {
        QTest::addColumn<QList<int>>("runs"); // epochs of each Train, in order
        QTest::newRow("two short runs") << QList<int>{10, 5};
        QTest::newRow("a first run that read nothing") << QList<int>{0, 7};
        QTest::newRow("a run ending off the stride")
            << QList<int>{int(errorcurve::max_points) + 2, 3};
        QTest::newRow("long runs, halving across a start") << QList<int>{
            3 * int(errorcurve::max_points) + 5, 2 * int(errorcurve::max_points) + 1, 9};
        QTest::newRow("a short run after a long one")
            << QList<int>{5 * int(errorcurve::max_points) + 3, 1};
    }

    void curverunsgoon()
    {
        QFETCH(QList<int>, runs);
        errorcurve c;
        const errorcurve::point* storage = c.points().data();
        std::vector<std::int32_t> starts, ends;
        std::vector<std::int32_t> endsnotthinned; // no halving since the next run began
        std::int32_t total = 0;
        for (int epochs : runs) {
            const std::int32_t before = c.stride();
            c.begin_run();
            if (c.stride() != before) endsnotthinned.clear();
            if (total > 0) endsnotthinned.push_back(total);
            const std::int32_t stride = c.stride();
            if (starts.empty() || starts.back() != total + 1) starts.push_back(total + 1);
            for (int k = 0; k < epochs; ++k)
                c.append(errorof(++total));
            if (c.stride() != stride) endsnotthinned.clear();
            ends.push_back(total);
        }
        QCOMPARE(c.epochs(), total);
        QCOMPARE(c.run_starts(), starts);
        QVERIFY(c.marks().empty());
        QCOMPARE(c.points().data(), storage);
        QCOMPARE(c.points().capacity(), errorcurve::max_points);

        const auto kept = c.points();
        QVERIFY(kept.size() <= errorcurve::max_points);
        std::int32_t onstride = 0;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            QCOMPARE(kept[k].error, errorof(kept[k].epoch));
            if (k > 0) QVERIFY(kept[k].epoch > kept[k - 1].epoch);
            if ((kept[k].epoch - 1) % c.stride() == 0)
                ++onstride;
            else // only where a run ended
                QVERIFY2(std::find(ends.begin(), ends.end(), kept[k].epoch) != ends.end(),
                         qPrintable(QString::number(kept[k].epoch)));
        }
        QCOMPARE(onstride, (total - 1) / c.stride() + 1);
        // A run's end stays until a halving thins it.
        for (std::int32_t end : endsnotthinned)
            QVERIFY2(std::any_of(kept.begin(), kept.end(),
                                 [&](const errorcurve::point& q) { return q.epoch == end; }),
                     qPrintable(QString::number(end)));
        QCOMPARE(c.drawn().back().epoch, total);
    }

    // Shake and Reset marks and run starts each keep the latest max_marks,
    // the oldest going first; clear takes everything but the maximum error.
    void curvemarksbounded_data()
    {
        QTest::addColumn<bool>("runstarts");
        QTest::newRow("Shake and Reset") << false;
        QTest::newRow("run starts") << true;
    }

    void curvemarksbounded()
    {
        QFETCH(bool, runstarts);
        errorcurve c;
        c.set_max_error(0.25);
        const int n = int(errorcurve::max_marks) + 44;
        for (int k = 0; k < n; ++k) {
            if (runstarts)
                c.begin_run();
            else
                c.mark();
            c.append(1.0);
        }
        const auto& list = runstarts ? c.run_starts() : c.marks();
        QCOMPARE(list.size(), errorcurve::max_marks);
        // Run k (0-based) started at epoch k + 1; a mark came after epoch k.
        QCOMPARE(list.front(), 44 + (runstarts ? 1 : 0));
        QCOMPARE(list.back(), n - 1 + (runstarts ? 1 : 0));
        QVERIFY((runstarts ? c.marks() : c.run_starts()).empty());

        c.mark();
        c.clear();
        QCOMPARE(c.epochs(), 0);
        QVERIFY(c.drawn().empty());
        QVERIFY(c.marks().empty());
        QVERIFY(c.run_starts().empty());
        QCOMPARE(c.maxerror(), 0.25);
    }

    // Powers of ten are written out one way, in full up to ten million.
    void axislabels_data()
    {
        QTest::addColumn<int>("power");
        QTest::addColumn<QString>("label");
        QTest::newRow("1000") << 3 << "1000";
        QTest::newRow("10") << 1 << "10";
        QTest::newRow("1") << 0 << "1";
        QTest::newRow("0.1") << -1 << "0.1";
        QTest::newRow("0.01") << -2 << "0.01";
        QTest::newRow("0.000001") << -6 << "0.000001";
        QTest::newRow("0.0000001") << -7 << "0.0000001";
        QTest::newRow("10000000") << 7 << "10000000";
        QTest::newRow("1e8") << 8 << "1e8";
        QTest::newRow("1e-8") << -8 << "1e-8";
    }

    void axislabels()
    {
        QFETCH(int, power);
        QFETCH(QString, label);
        QCOMPARE(decade_label(power), label);
    }

    // Whole decades with the maximum-error line and every point clear of
    // the ends, a single epoch included.
    void erroraxis_data()
    {
        QTest::addColumn<QList<double>>("errors");
        QTest::addColumn<double>("maxerror");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("top");
        QTest::newRow("max error on the lowest decade")
            << QList<double>{1.5, 0.3} << 0.1 << -2 << 1;
        QTest::newRow("curve just below the max error")
            << QList<double>{2.0, 0.099} << 0.1 << -2 << 1;
        QTest::newRow("curve top on a decade") << QList<double>{10.0, 1.0} << 0.1 << -2 << 2;
        QTest::newRow("one epoch at the max error") << QList<double>{0.1} << 0.1 << -2 << 0;
        QTest::newRow("one epoch, no max error") << QList<double>{0.5} << 0.0 << -1 << 0;
        QTest::newRow("a perfect epoch") << QList<double>{4.0, 0.0} << 0.1 << -7 << 1;
    }

    void erroraxis()
    {
        QFETCH(QList<double>, errors);
        QFETCH(double, maxerror);
        QFETCH(int, bottom);
        QFETCH(int, top);
        const decaderange axis = error_axis(points_of({errors.begin(), errors.end()}), maxerror);
        QCOMPARE(axis.bottom, bottom);
        QCOMPARE(axis.top, top);
    }

    // The labels of the painted pane: every decade where there is room,
    // else evenly thinned ones that do not overlap, 1 among them.
    void panelabels_data()
    {
        QTest::addColumn<QList<double>>("errors");
        QTest::addColumn<QStringList>("labels"); // empty: thinned
        QTest::newRow("four decades")
            << QList<double>{30.0, 4.0, 0.5, 0.02} << QStringList{"0.01", "0.1", "1", "10", "100"};
        QTest::newRow("fourteen decades") << QList<double>{1e6, 1.0, 0.0} << QStringList{};
    }

    void panelabels()
    {
        QFETCH(QList<double>, errors);
        QFETCH(QStringList, labels);
        errorcurve c;
        c.set_max_error(0.1);
        for (double e : errors)
            c.append(e);
        errorcurveview view(c);
        painted(view);
        const curvelayout l = view.curve_layout();
        QStringList shown;
        for (int d : l.labelled)
            shown << decade_label(d);
        if (!labels.isEmpty()) {
            QCOMPARE(shown, labels);
            return;
        }
        QVERIFY2(shown.size() >= 3 && shown.contains("1"), qPrintable(shown.join(' ')));
        const int step = l.labelled[1] - l.labelled[0];
        QVERIFY(step > 1);
        for (std::size_t k = 1; k < l.labelled.size(); ++k) {
            QCOMPARE(l.labelled[k] - l.labelled[k - 1], step);
            const double apart =
                l.y_of(std::pow(10.0, l.labelled[k - 1])) - l.y_of(std::pow(10.0, l.labelled[k]));
            QVERIFY(apart >= view.fontMetrics().height());
        }
    }

    // The maximum-error line where the old axis put it on the frame's
    // bottom edge: painted, inside the plot and clear of its edge.
    void painted_maxerrorlineinside()
    {
        errorcurve c;
        c.set_max_error(0.1);
        for (double e : {1.5, 0.9, 0.5, 0.3})
            c.append(e);
        errorcurveview view(c);
        const QImage image = painted(view);
        const curvelayout l = view.curve_layout();
        const std::vector<int> rows = rows_with_line(image, l.plot, maxerror_colour);
        QVERIFY(!rows.empty());
        QVERIFY(std::abs(rows.front() - l.y_of(0.1)) <= 1.0);
        QVERIFY(rows.back() <= l.plot.bottom() - 5);
    }

    // A one-epoch run: a dot in the middle of the plot, at its error.
    void painted_oneepochdot()
    {
        errorcurve c;
        c.set_max_error(0.1);
        c.append(0.7);
        errorcurveview view(c);
        const QImage image = painted(view);
        const curvelayout l = view.curve_layout();
        const int x = int(std::lround(l.x_of(1))), y = int(std::lround(l.y_of(0.7)));
        QVERIFY(std::abs(x - l.plot.center().x()) <= 1);
        QVERIFY(y > l.plot.top() + 5 && y < l.plot.bottom() - 5);
        int blue = 0;
        for (int dx = -3; dx <= 3; ++dx)
            blue += pixels_in_column(image, x + dx, y - 3, y + 3, curve_colour);
        QVERIFY2(blue >= 9, qPrintable(QString::number(blue)));
        // Nothing of it far from the dot.
        QCOMPARE(pixels_in_column(image, x + 20, l.plot.top(), l.plot.bottom(), curve_colour), 0);
    }

    // A second Train's start is a mark of its own between the runs, apart
    // from the orange Shake and Reset; the first Train's start, at the
    // curve's left edge, draws nothing.
    void painted_runstartmark()
    {
        errorcurve c;
        c.set_max_error(0.1);
        c.begin_run();
        for (std::int32_t e = 1; e <= 20; ++e)
            c.append(errorof(e));
        c.mark(); // Shake after epoch 20, between the runs
        for (std::int32_t e = 21; e <= 30; ++e)
            c.append(errorof(e));
        c.begin_run();
        for (std::int32_t e = 31; e <= 40; ++e)
            c.append(errorof(e));
        errorcurveview view(c);
        const QImage image = painted(view);
        const curvelayout l = view.curve_layout();
        const int top = l.plot.top() + 1, bottom = l.plot.bottom() - 1;
        const auto strongest = [&](double epoch, const QColor& colour) {
            const int x = int(l.x_of(epoch));
            int most = 0;
            for (int dx = -1; dx <= 1; ++dx)
                most = std::max(most, pixels_in_column(image, x + dx, top, bottom, colour));
            return most;
        };
        const int tall = l.plot.height() / 3;
        QVERIFY(strongest(30.5, runstart_colour) >= tall);
        QVERIFY(strongest(20.5, mark_colour) >= tall);
        QCOMPARE(strongest(20.5, runstart_colour), 0);
        QCOMPARE(strongest(30.5, mark_colour), 0);
        QCOMPARE(strongest(0.5, runstart_colour), 0);
    }

    // One point per epoch of a Train, with the progress shown; the run ends
    // below the maximum-error line it started above.
    void trainfeedsthecurveoneperepoch()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        new_net(2, 2, 1, initialtransferchoice);
        choose_files(path("xor.dat"), path("xor.log"));
        work().trainparams().maxerror = 0.1;
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));
        const int epochs = window->control<QLineEdit>(allin_id::epoch_count)->text().toInt();
        QVERIFY(epochs > 1 && epochs < int(errorcurve::max_points));
        QCOMPARE(curve().epochs(), epochs);
        QCOMPARE(curve().points().size(), std::size_t(epochs));
        QCOMPARE(curve().maxerror(), 0.1);
        QVERIFY(curve().points().front().error > 0.1);
        QVERIFY(curve().points().back().error < 0.1);
        QCOMPARE(window->control<QLineEdit>(allin_id::current_error)->text().trimmed(),
                 QString::number(curve().points().back().error, 'f', 4));
        QVERIFY(curve().marks().empty());
    }

    // Shake and Reset during a run leave marks at the epoch they came in;
    // New and Open clear the curve, its marks and its run starts.
    void marksandclearing()
    {
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        new_net(2, 2, 1, initialtransferchoice);
        choose_files(path("xor.dat"), path("xor.log"));
        work().trainparams().maxerror = 0.0;
        // Far more epochs than 30 ms lets run: a 2-2-1 epoch takes well under
        // a microsecond.
        work().trainparams().maxiterations = 5'000'000;
        std::int32_t shakeat = -1, resetat = -1;
        QTimer::singleShot(30, window.get(), [&] {
            shakeat = curve().epochs();
            QTest::mouseClick(window->control<QAbstractButton>(allin_id::shake), Qt::LeftButton);
            resetat = curve().epochs();
            QTest::mouseClick(window->control<QAbstractButton>(allin_id::reset), Qt::LeftButton);
            QTest::mouseClick(window->control<QAbstractButton>(allin_id::stop), Qt::LeftButton);
        });
        window->command(menu_id::train);
        QVERIFY(shakeat > 0);
        QCOMPARE(curve().marks(), (std::vector<std::int32_t>{shakeat, resetat}));
        QVERIFY(curve().epochs() >= resetat);

        // Shake outside a run marks nothing.
        window->command(allin_id::shake);
        QCOMPARE(curve().marks().size(), std::size_t{2});

        // A second Train on the same network goes on from the first.
        const std::int32_t firstrun = curve().epochs();
        work().trainparams().maxiterations = 10;
        window->command(menu_id::train);
        QCOMPARE(curve().epochs(), firstrun + 11);
        QCOMPARE(curve().marks(), (std::vector<std::int32_t>{shakeat, resetat}));
        QCOMPARE(curve().run_starts(), (std::vector<std::int32_t>{1, firstrun + 1}));
        QCOMPARE(curve().points().front().epoch, 1);

        QVERIFY(write_network_file(path("kept.ann"), *work().network()).ok);
        script->choose_file_with({path("kept.ann"), true});
        script->answer(boxanswer::no); // the changed net is not kept
        window->command(menu_id::open_net);
        QVERIFY(work().network());
        QCOMPARE(curve().epochs(), 0);
        QVERIFY(curve().drawn().empty());
        QVERIFY(curve().marks().empty());
        QVERIFY(curve().run_starts().empty());

        script->choose_file_with({path("xor.dat"), true}); // Open closed the data file
        window->command(menu_id::data_file);
        window->command(menu_id::train);
        QCOMPARE(curve().epochs(), 11);
        script->answer(boxanswer::no);
        new_net(2, 2, 1, initialtransferchoice);
        QCOMPARE(curve().epochs(), 0);
        QVERIFY(curve().points().empty());
    }

    // The panes repaint when their data changed, and only then: a view
    // refresh with nothing new paints nothing.
    void panesrepaintonlyonchange()
    {
        new_net(2, 2, 1, initialtransferchoice);
        QWidget* panes[] = {window->curve_pane(), window->weight_pane()};
        std::map<QObject*, int> paints;
        paintcounter counter(paints);
        for (QWidget* w : panes)
            w->installEventFilter(&counter);
        const auto settle = [&] {
            paints.clear();
            window->refresh_views();
            QCoreApplication::processEvents();
            return std::pair{paints[panes[0]], paints[panes[1]]};
        };
        settle();
        QCOMPARE(settle(), (std::pair{0, 0}));
        work().curve().append(1.0); // what an epoch of a run does
        QCOMPARE(settle(), (std::pair{1, 1}));
        QCOMPARE(settle(), (std::pair{0, 0}));
        paints.clear();
        window->command(allin_id::shake); // Shake: the weights, not the curve
        QCoreApplication::processEvents();
        QCOMPARE((std::pair{paints[panes[0]], paints[panes[1]]}), (std::pair{0, 1}));
        QCOMPARE(settle(), (std::pair{0, 0}));
    }

    // Train on iris: one row per pattern, the classes by the names the file
    // gives them, the class share, and the rows agree with the answers the
    // log holds.
    void resultsaftertrainoniris()
    {
        write_file(path("iris.dat"), read_file(example_file("iris.dat")));
        new_net(4, 5, 3, {0, 1, 0, 0, 1, 0}); // sigmoid, sigmoid
        choose_files(path("iris.dat"), path("iris.log"));
        work().trainparams().learnrate = 0.3;
        work().trainparams().momentum = 0.8;
        work().trainparams().maxerror = 10.0;
        work().trainparams().maxiterations = 2000;
        window->command(menu_id::train);
        QCOMPARE(status(), QStringLiteral("Trained !"));

        const QTableWidget& t = table();
        QCOMPARE(t.rowCount(), 150);
        QCOMPARE(headers(t), (QStringList{"Pattern", "Desired", "Chosen", "Right", "Error",
                                          "Outputs", "Inputs"}));
        // The file's first pattern: 0.2222 0.625 0.0678 0.0417, setosa.
        QCOMPARE(cell(t, 0, "Inputs"), QStringLiteral("0.222 0.625 0.068 0.042"));
        const QStringList species{"setosa", "versicolor", "virginica"};
        QCOMPARE(cell(t, 0, "Desired"), species[0]);
        QCOMPARE(cell(t, 1, "Desired"), species[1]);

        // The answers as the log has them (8:3), against the file's classes.
        window->closelogfile();
        const std::string log = read_file(path("iris.log"));
        std::size_t at = log.find("Network response: ");
        QVERIFY(at != std::string::npos);
        int right = 0;
        for (int row = 0; row < 150; ++row) {
            at = log.find(" response : ", at);
            QVERIFY(at != std::string::npos);
            at += 12;
            double outputs[3];
            for (double& o : outputs) {
                o = std::stod(log.substr(at, 8));
                at += 8;
            }
            const int chosen = int(std::max_element(outputs, outputs + 3) - outputs) + 1;
            QCOMPARE(cell(t, row, "Chosen"), species[chosen - 1]);
            const int desired = static_cast<int>(species.indexOf(cell(t, row, "Desired"))) + 1;
            QCOMPARE(desired, row % 3 + 1); // the file takes the species in turn
            if (chosen == desired) ++right;
            QCOMPARE(cell(t, row, "Right"),
                     chosen == desired ? QStringLiteral("yes") : QStringLiteral("no"));
        }
        QVERIFY2(right >= 135, qPrintable(QString::number(right))); // 90% or better
        QVERIFY2(summary().endsWith(QStringLiteral(", classified right: %1 of 150 (%2%)")
                                        .arg(right)
                                        .arg(100.0 * right / 150, 0, 'f', 1)),
                 qPrintable(summary()));
    }

    // Run shows what the file holds: desired outputs and their error only
    // where every line has them, classes only for two or more outputs, and
    // many inputs shortened.
    void resultsafterrun_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("firstinputs");
        QTest::addColumn<QString>("summarytail");
        QTest::newRow("one output with desired")
            << 2 << 1 << "t\r\n2\r\n0 1 1\r\n1 1 0\r\n"
            << QStringList{"Pattern", "Inputs", "Desired", "Outputs", "Error"} << "0.000 1.000"
            << ": 2 patterns, summed error ";
        QTest::newRow("classes without desired")
            << 2 << 3 << "t\r\n2\r\n0.5 1\r\n1 0\r\n"
            << QStringList{"Pattern", "Chosen", "Outputs", "Inputs"} << "0.500 1.000"
            << ": 2 patterns";
        QTest::newRow("one line short of desired")
            << 2 << 2 << "t\n2\n0 1 1 0\n1 1 0\n"
            << QStringList{"Pattern", "Chosen", "Outputs", "Inputs"} << "0.000 1.000"
            << ": 2 patterns";
        QTest::newRow("many inputs, one-of-N")
            << 8 << 2 << "t\r\n2\r\n.1 .2 .3 .4 .5 .6 .7 .8 0 1\r\n1 1 1 1 1 1 1 1 1 0\r\n"
            << QStringList{"Pattern", "Desired", "Chosen", "Right", "Error", "Outputs", "Inputs"}
            << QString::fromUtf8("0.100 0.200 0.300 0.400 0.500 0.600 \u2026 (8 in all)") << "";
    }

    void resultsafterrun()
    {
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(QString, data);
        QFETCH(QStringList, columns);
        QFETCH(QString, firstinputs);
        QFETCH(QString, summarytail);
        write_file(path("run.dat"), data.toStdString());
        new_net(in, 2, out, initialtransferchoice);
        choose_files(path("run.dat"), path("run.log"));
        window->command(menu_id::run);
        QCOMPARE(status(), QStringLiteral("Run Complete"));
        QCOMPARE(table().rowCount(), 2);
        QCOMPARE(headers(table()), columns);
        QCOMPARE(cell(table(), 0, "Inputs"), firstinputs);
        QVERIFY(summary().startsWith(QStringLiteral("Run on ") + dir->filePath("run.dat")));
        if (summarytail.isEmpty())
            QVERIFY2(summary().contains(QStringLiteral("classified right: ")),
                     qPrintable(summary()));
        else if (summarytail.endsWith(QLatin1Char(' ')))
            QVERIFY2(summary().contains(summarytail), qPrintable(summary()));
        else
            QVERIFY2(summary().endsWith(summarytail), qPrintable(summary()));
    }

    // A known 2-2-1 network: each block with its bias row last, largest
    // magnitude per block, square sides by area.
    void weightcellsofaknownnetwork()
    {
        backpropnet net(2, 2, 1, 0.5, 0.5);
        // Neurons: 1 2 inputs, 3 4 hidden, 5 output, 6 offset.
        const struct {
            std::int16_t from, to;
            double w;
        } weights[] = {{1, 3, 0.5}, {1, 4, -1.0}, {2, 3, 0.25}, {2, 4, 2.0}, {6, 3, -0.125},
                       {6, 4, 1.5}, {3, 5, -3.0}, {4, 5, 0.75}, {6, 5, 0.5}};
        for (const auto& w : weights)
            net.weights->put(w.from, w.to, w.w);

        const hintonblock first = hinton_weights(net, weightblock::inputhidden, 100, 100);
        QCOMPARE(first.rows, 3);
        QCOMPARE(first.cols, 2);
        QCOMPARE(first.values, (std::vector<double>{0.5, -1.0, 0.25, 2.0, -0.125, 1.5}));
        QCOMPARE(first.largest, 2.0);
        const hintonblock second = hinton_weights(net, weightblock::hiddenoutput, 100, 100);
        QCOMPARE(second.rows, 3);
        QCOMPARE(second.cols, 1);
        QCOMPARE(second.values, (std::vector<double>{-3.0, 0.75, 0.5}));
        QCOMPARE(second.largest, 3.0);

        QCOMPARE(hinton_side(2.0, 2.0), 1.0);
        QCOMPARE(hinton_side(-0.5, 2.0), 0.5); // a quarter of the area
        QCOMPARE(hinton_side(0.75, 3.0), 0.5);
        QCOMPARE(hinton_side(0.0, 0.0), 0.0);
    }

    // Too many weights for the room: grouped cells keep the strongest weight
    // of their group with its sign, and the bias keeps its own row.
    void weightcellsgroupedkeepthestrongest()
    {
        backpropnet net(8, 4, 2, 0.5, 0.5);
        for (std::int16_t i = 1; i <= 15; ++i)
            for (std::int16_t j = 1; j <= 15; ++j)
                net.weights->put(i, j, 0.0);
        net.weights->put(3, 10, -4.0); // input 3 -> hidden 2
        net.weights->put(8, 12, 0.5);  // input 8 -> hidden 4
        net.weights->put(15, 11, 1.0); // bias -> hidden 3
        const hintonblock b = hinton_weights(net, weightblock::inputhidden, 3, 2);
        QCOMPARE(b.rows, 3);
        QCOMPARE(b.cols, 2);
        // Rows: inputs 1-4, inputs 5-8, bias; columns: hidden 1-2, hidden 3-4.
        QCOMPARE(b.values, (std::vector<double>{-4.0, 0.0, 0.0, 0.5, 0.0, 1.0}));
        QCOMPARE(b.largest, 4.0);
    }
};

QTEST_MAIN(viewstest)
#include "views_test.moc"
