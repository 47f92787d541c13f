// The error curve: the points it keeps of a long run, its runs and marks,
// its axis and labels, its painted pane, and what Train, Shake, Reset,
// New and Open do to it.

#include "gnat3/panes/viewsteps.hpp"

class errorcurvetest : public viewswindowtest {
    Q_OBJECT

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

    // A run counts its epochs from its own first, as Epoch Count does, marked
    // on the curve or not (One Epoch); a new network starts again at 1.
    void runfirstfollowsthelatestrun()
    {
        errorcurve c;
        QCOMPARE(c.run_first(), 1);
        c.begin_run();
        for (int k = 0; k < 30; ++k)
            c.append(1.0);
        QCOMPARE(c.run_first(), 1);
        c.begin_run();
        for (int k = 0; k < 12; ++k)
            c.append(1.0);
        QCOMPARE(c.run_first(), 31);
        QCOMPARE(c.latest().epoch - c.run_first() + 1, 12);
        c.begin_run(false); // One Epoch
        c.append(1.0);
        QCOMPARE(c.run_first(), 43);
        QCOMPARE(c.run_starts().back(), 31);
        c.clear();
        QCOMPARE(c.run_first(), 1);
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
        // Far more epochs than the run lives: a 2-2-1 epoch takes well under
        // a microsecond.
        work().trainparams().maxiterations = 5'000'000;
        std::int32_t shakeat = -1, resetat = -1;
        // Once an epoch is on the curve, however long a loaded machine took
        // to get there.
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, window.get(), [&] {
            if (curve().epochs() == 0) return;
            poll.stop();
            shakeat = curve().epochs();
            QTest::mouseClick(window->control<QAbstractButton>(allin_id::shake), Qt::LeftButton);
            resetat = curve().epochs();
            QTest::mouseClick(window->control<QAbstractButton>(allin_id::reset), Qt::LeftButton);
            QTest::mouseClick(window->control<QAbstractButton>(allin_id::stop), Qt::LeftButton);
        });
        poll.start();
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
};

QTEST_MAIN(errorcurvetest)
#include "errorcurve_test.moc"
