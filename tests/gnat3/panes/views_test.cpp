// The panes below the template: their repaints, the results view after
// Train and Run, and the weights of the Hinton diagram.

#include "gnat3/panes/viewsteps.hpp"

class viewstest : public viewswindowtest {
    Q_OBJECT

private slots:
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

        const QTableView& t = table();
        QCOMPARE(t.model()->rowCount(), 150);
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
            << ": 2 patterns, the network's summed error ";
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
        QCOMPARE(table().model()->rowCount(), 2);
        QCOMPARE(headers(table()), columns);
        QCOMPARE(cell(table(), 0, "Inputs"), firstinputs);
        // The file by its name: a whole path would wrap over the rows.
        QVERIFY2(summary().startsWith(QStringLiteral("Run on run.dat: ")), qPrintable(summary()));
        QCOMPARE(window->results_pane()->summary()->toolTip(),
                 QStringLiteral("Run on ") + dir->filePath("run.dat"));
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
