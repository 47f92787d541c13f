// The network's panes beside the weights: the forward pass they draw from,
// the diagram's nodes and edges, the decision map's grid, and every pane
// written as a PNG.

#include <QAction>
#include <QImage>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <vector>

#include "backprop/backpropnet.hpp"
#include "core/random.hpp"
#include "forms/ids.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/decisionmapview.hpp"
#include "panes/errorcurveview.hpp"
#include "panes/netdiagramview.hpp"
#include "panes/refreshpace.hpp"
#include "panes/resultsview.hpp"
#include "panes/weightview.hpp"
#include "session/decisionmap.hpp"
#include "session/hintonweights.hpp"
#include "session/netactivations.hpp"
#include "session/netdiagram.hpp"

namespace {

struct shape {
    std::int16_t nin, nhidden, nout;
};

// A network of the shape, its weights spread over -1 .. 1.
std::unique_ptr<backpropnet> shaken(shape s, std::uint8_t hidden, std::uint8_t output)
{
    seed_random(3);
    auto net = std::make_unique<backpropnet>(s.nin, s.nhidden, s.nout, 0.5, 0.5);
    net->shake(1.0);
    net->setfieldsignal(net->hiddenfield, hidden);
    net->setfieldsignal(net->outfield, output);
    return net;
}

std::vector<double> pattern_of(int n, int k)
{
    std::vector<double> x;
    for (int i = 0; i < n; ++i)
        x.push_back(std::sin(0.7 * (i + 1) * (k + 1)));
    return x;
}

std::vector<double> outputs_of(const neuronfield& field)
{
    std::vector<double> v;
    for (const neuron* m : field)
        v.push_back(m->output);
    return v;
}

// Sets the weights of a 2-2-n network: hidden k takes input k alone, and
// output k hidden k alone (no biases), all layers linear.
std::unique_ptr<backpropnet> passthrough(std::int16_t nout)
{
    auto net = std::make_unique<backpropnet>(2, 2, nout, 0.5, 0.5);
    net->setfieldsignal(net->hiddenfield, linear_signal);
    net->setfieldsignal(net->outfield, linear_signal);
    const int n = net->count();
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            net->weights->put(static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), 0.0);
    net->weights->put(1, 3, 1.0);
    net->weights->put(2, 4, 1.0);
    for (int k = 0; k < nout; ++k)
        net->weights->put(static_cast<std::int16_t>(3 + k % 2), static_cast<std::int16_t>(5 + k),
                          1.0);
    return net;
}

} // namespace

class netpanestest : public windowtest {
    Q_OBJECT

private slots:
    // The copy's pass gives the toolkit's outputs to the bit, on the narrow
    // nets' own loops and on the vector ones, for every transfer function.
    void activationsmatchrun_data()
    {
        QTest::addColumn<int>("nin");
        QTest::addColumn<int>("nhidden");
        QTest::addColumn<int>("nout");
        QTest::addColumn<int>("signal");
        for (int signal = 0; signal <= 8; ++signal) {
            const std::string_view n = transfer_table[static_cast<std::size_t>(signal)].name;
            const QByteArray name(n.data(), static_cast<qsizetype>(n.size()));
            QTest::newRow(("2-2-1 " + name).constData()) << 2 << 2 << 1 << signal;
            QTest::newRow(("7-19-9 " + name).constData()) << 7 << 19 << 9 << signal;
        }
        QTest::newRow("64-30-10 sigmoid") << 64 << 30 << 10 << int{sigmoid_signal};
        QTest::newRow("100-100-10 tanh") << 100 << 100 << 10 << int{tanh_signal};
    }
    void activationsmatchrun()
    {
        QFETCH(int, nin);
        QFETCH(int, nhidden);
        QFETCH(int, nout);
        QFETCH(int, signal);
        const shape s{static_cast<std::int16_t>(nin), static_cast<std::int16_t>(nhidden),
                      static_cast<std::int16_t>(nout)};
        // The hidden layer takes the signal under test, the outputs the next
        // one, and the inputs a third with a gain other than 1.
        auto net = shaken(s, static_cast<std::uint8_t>(signal),
                          static_cast<std::uint8_t>((signal + 1) % 9));
        net->setfieldsignal(net->infield, static_cast<std::uint8_t>((signal + 2) % 9));
        for (neuron* m : *net->infield)
            m->gain = 0.75;
        for (neuron* m : *net->hiddenfield)
            m->gain = 1.5;
        const netactivations copy(*net);
        for (int k = 0; k < 3; ++k) {
            const std::vector<double> x = pattern_of(nin, k);
            dynavec input(static_cast<std::int16_t>(nin));
            for (int i = 0; i < nin; ++i)
                input.put(static_cast<std::int16_t>(i + 1), x[static_cast<std::size_t>(i)]);
            net->run(input);
            const netactivations::layers a = copy.run(x);
            QVERIFY(a.inputs == outputs_of(*net->infield));
            QVERIFY(a.hidden == outputs_of(*net->hiddenfield));
            QVERIFY(a.outputs == outputs_of(*net->outfield));
        }
    }

    // A layer wider than most_nodes is drawn as groups of neighbours, each
    // node holding the mean output of its group, each edge the mean weight
    // between two groups.
    void diagramgroupslargelayers_data()
    {
        QTest::addColumn<int>("nin");
        QTest::addColumn<int>("nhidden");
        QTest::addColumn<QList<int>>("nodes");
        QTest::addColumn<QString>("note");
        QTest::newRow("2-2") << 2 << 2 << QList<int>{2, 2, 3} << QString();
        QTest::newRow("24-25") << 24 << 25 << QList<int>{24, 13, 3}
                               << QStringLiteral("25 hidden shown as 13 groups");
        QTest::newRow("64-30") << 64 << 30 << QList<int>{16, 15, 3}
                               << QStringLiteral(
                                      "64 inputs shown as 16 groups, 30 hidden shown as 15 groups");
        QTest::newRow("999-100")
            << 999 << 100 << QList<int>{16, 15, 3}
            << QStringLiteral("999 inputs shown as 16 groups, 100 hidden shown as 15 groups");
    }
    void diagramgroupslargelayers()
    {
        QFETCH(int, nin);
        QFETCH(int, nhidden);
        QFETCH(QList<int>, nodes);
        QFETCH(QString, note);
        const shape s{static_cast<std::int16_t>(nin), static_cast<std::int16_t>(nhidden), 3};
        auto net = shaken(s, sigmoid_signal, sigmoid_signal);
        const netactivations copy(*net);
        const std::vector<double> x = pattern_of(nin, 1);
        const netdiagram d(copy, &x);
        QCOMPARE((QList<int>{d.at(0).nodes, d.at(1).nodes, d.at(2).nodes}), nodes);
        QCOMPARE(QString::fromStdString(d.grouping_note()), note);
        // The last groups of inputs and hidden neurons, and the bias to the
        // first hidden group.
        const netdiagram::layer& in = d.at(0);
        const netdiagram::layer& hidden = d.at(1);
        const auto mean = [&](int i0, int i1, int h0, int h1) {
            double sum = 0.0;
            for (int i = i0; i < i1; ++i)
                for (int h = h0; h < h1; ++h)
                    sum += copy.input_weight(i, h);
            return sum / ((i1 - i0) * (h1 - h0));
        };
        const int li = in.nodes - 1, lh = hidden.nodes - 1;
        QCOMPARE(d.edge(0, li, lh),
                 mean(in.first_of(li), in.end_of(li), hidden.first_of(lh), hidden.end_of(lh)));
        QCOMPARE(d.edge(0, in.nodes, 0), mean(nin, nin + 1, 0, hidden.end_of(0)));
        // Every neuron in exactly one node, in order.
        for (int k = 0; k < 3; ++k) {
            const netdiagram::layer& l = d.at(k);
            QCOMPARE(l.end_of(l.nodes - 1), l.neurons);
            for (int n = 1; n < l.nodes; ++n)
                QCOMPARE(l.first_of(n), l.end_of(n - 1));
        }
        // The nodes' values are the means of their neurons' outputs.
        const netactivations::layers a = copy.run(x);
        const std::vector<double>* outputs[3] = {&a.inputs, &a.hidden, &a.outputs};
        for (int k = 0; k < 3; ++k) {
            const netdiagram::layer& l = d.at(k);
            QCOMPARE(static_cast<int>(l.values.size()), l.nodes);
            for (int n = 0; n < l.nodes; ++n) {
                double sum = 0.0;
                for (int i = l.first_of(n); i < l.end_of(n); ++i)
                    sum += (*outputs[k])[static_cast<std::size_t>(i)];
                QCOMPARE(l.values[static_cast<std::size_t>(n)],
                         sum / (l.end_of(n) - l.first_of(n)));
            }
        }
        QVERIFY(!netdiagram(copy, nullptr).has_values());
    }

    // The bias edges come from the offset node, after the layer's own.
    void diagrambiasedges()
    {
        auto net = passthrough(1);
        net->weights->put(static_cast<std::int16_t>(net->count()), 4, -0.5); // bias -> hidden 2
        net->weights->put(static_cast<std::int16_t>(net->count()), 5, 0.25); // bias -> output
        const netdiagram d(netactivations(*net), nullptr);
        QCOMPARE(d.edge(0, 0, 0), 1.0);
        QCOMPARE(d.edge(0, 1, 0), 0.0);
        QCOMPARE(d.edge(0, 2, 1), -0.5);
        QCOMPARE(d.edge(1, 2, 0), 0.25);
    }

    // One-of-N outputs: the class chosen at each cell's centre. Outputs 1
    // and 2 copy inputs 1 and 2, so class 1 lies below the diagonal.
    void decisiongridclasses()
    {
        auto net = passthrough(2);
        const decisiongrid g(netactivations(*net), {0.0, 2.0, 0.0, 1.0}, 8);
        QVERIFY(g.classes());
        QCOMPARE(g.x_of(0), 0.125);
        QCOMPARE(g.y_of(0), 0.9375); // row 0 at the top
        QCOMPARE(g.y_of(7), 0.0625);
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col)
                QCOMPARE(g.at(col, row), g.x_of(col) >= g.y_of(row) ? 1.0 : 2.0);
    }

    // A single output: its value, as the copy's pass gives it.
    void decisiongridsingleoutput()
    {
        auto net = shaken({2, 3, 1}, sigmoid_signal, sigmoid_signal);
        const netactivations copy(*net);
        const decisiongrid g(copy, {-1.0, 1.0, 0.0, 4.0}, 5);
        QVERIFY(!g.classes());
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col)
                QCOMPARE(g.at(col, row), copy.run({g.x_of(col), g.y_of(row)}).outputs[0]);
        // Other input counts have no map.
        QVERIFY(decisiongrid(netactivations(*shaken({3, 3, 1}, 5, 5)), {}, 5).empty());
    }

    // The plane is the patterns' range and a tenth of it around; without
    // results the data file's patterns give it.
    void decisionrangefromdata()
    {
        write_file(path("two.dat"), "two inputs\n3 0.5 0.8 1 0.1 100\n0 1 1 0\n"
                                    "0.5 3 0 1\n2 1 1 0\n");
        const std::vector<resultstable::row> rows = read_patterns(path("two.dat"), 2, 2);
        QCOMPARE(rows.size(), std::size_t{3});
        QCOMPARE(rows[1].inputs, (std::vector<double>{0.5, 3.0}));
        QCOMPARE(rows[1].desired, (std::vector<double>{0.0, 1.0}));
        const inputrange r = range_of(rows);
        QCOMPARE(r.xlow, -0.2);
        QCOMPARE(r.xhigh, 2.2);
        QCOMPARE(r.ylow, 0.8);
        QCOMPARE(r.yhigh, 3.2);
        // All equal: a span of 1 around them.
        const inputrange one = range_of({{{0.5, 0.5}, {}, {}}});
        QCOMPARE(one.xlow, 0.4);
        QCOMPARE(one.yhigh, 0.6);
        QVERIFY(range_of({}) == inputrange{});
        QVERIFY(read_patterns(path("none.dat"), 2, 2).empty());
    }

    // The weights' place holds the three views of the network as tabs,
    // the weights in front.
    void networktabs()
    {
        const QTabWidget& tabs = *window->network_pane();
        QCOMPARE(tabs.count(), 3);
        const QStringList names = {tabs.tabText(0), tabs.tabText(1), tabs.tabText(2)};
        QCOMPARE(names, (QStringList{"Weights", "Diagram", "Decision map"}));
        QCOMPARE(tabs.currentWidget(), static_cast<QWidget*>(window->weight_pane()));
        QCOMPARE(tabs.widget(1), static_cast<QWidget*>(window->diagram_pane()));
        QCOMPARE(tabs.widget(2), static_cast<QWidget*>(window->decision_pane()));
    }

    // After Train the diagram shows the results' first pattern; choosing
    // another row shows that one.
    void diagramfollowstheselectedpattern()
    {
        new_net(2, 2, 1);
        write_file(path("xor.dat"), read_file(example_file("xor.dat")));
        choose_files(path("xor.dat"), path("xor.log"));
        netdiagramview& diagram = *window->diagram_pane();
        QCOMPARE(diagram.pattern_number(), std::nullopt);
        work().trainparams().maxiterations = 10;
        window->command(menu_id::train);
        QCOMPARE(diagram.pattern_number(), std::optional<int>(0));
        QTableView* table = window->results_pane()->table();
        table->setCurrentIndex(table->model()->index(2, 0));
        QCOMPARE(diagram.pattern_number(), std::optional<int>(2));
        script->answer(boxanswer::no); // New asks about the changed net
        new_net(2, 2, 1);
        QCOMPARE(diagram.pattern_number(), std::nullopt);
    }

    // Drawing the diagram and the decision map leaves every neuron of the
    // network as it was: a run's next learning step reads those values.
    void drawingleavesthenetworkalone()
    {
        new_net(2, 3, 1);
        backpropnet& net = *work().three_layer();
        dynavec input(2);
        input.put(1, 0.25);
        input.put(2, 0.75);
        net.run(input);
        const auto state = [&net] {
            std::vector<double> v;
            for (std::int16_t i = 1; i <= net.count(); ++i) {
                const neuron& m = net.neuron_at(i);
                v.insert(v.end(), {m.activation, m.newoutput, m.output, m.delta});
            }
            return v;
        };
        const std::vector<double> before = state();
        window->diagram_pane()->show_pattern(0, 1, {1.0, 0.0});
        for (QWidget* pane : {static_cast<QWidget*>(window->diagram_pane()),
                              static_cast<QWidget*>(window->decision_pane())}) {
            pane->resize(300, 160);
            QVERIFY(!pane->grab().isNull());
        }
        QVERIFY(window->diagram_pane()->drawings() >= 1);
        QVERIFY(window->decision_pane()->drawings() >= 1);
        QVERIFY(state() == before);
    }

    // During a run only the network tab in front draws, and it draws again
    // as the weights change; the one behind draws once it comes forward.
    void onlythepaneinfrontdrawsduringarun()
    {
        new_net(2, 2, 1);
        netdiagramview& diagram = *window->diagram_pane();
        decisionmapview& decision = *window->decision_pane();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        int diagramdrawings = 0, decisiondrawings = 0;
        train_while([&] {
            window->network_pane()->setCurrentWidget(&diagram);
            QCoreApplication::processEvents();
            const int first = diagram.drawings();
            // Within a refresh or two of the least wait between drawings.
            QTest::qWait(3 * viewpanes::view_interval + refreshpace::least_wait_ms);
            diagramdrawings = diagram.drawings() - first;
            decisiondrawings = decision.drawings();
        });
        QVERIFY(diagramdrawings >= 1);
        QCOMPARE(decisiondrawings, 0);
        window->network_pane()->setCurrentWidget(&decision);
        QCoreApplication::processEvents();
        QVERIFY(decision.drawings() >= 1);
    }

    // Once a run ends, the pane in front shows its last weights at once,
    // whatever pace it kept during the run: the picture is never of weights
    // the network no longer holds.
    void thelastweightsaredrawnwhentherunends_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("weights") << 0;
        QTest::newRow("diagram") << 1;
    }
    void thelastweightsaredrawnwhentherunends()
    {
        QFETCH(int, tab);
        new_net(2, 2, 1);
        window->network_pane()->setCurrentIndex(tab);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const cachedpane* pane = tab == 0 ? static_cast<const cachedpane*>(window->weight_pane())
                                          : window->diagram_pane();
        int during = 0;
        train_while([&] {
            QTest::qWait(2 * viewpanes::view_interval);
            during = pane->drawings();
        });
        QVERIFY(work().idle());
        // Painted by the window's own repaint, not drawn on demand.
        QCoreApplication::processEvents();
        QVERIFY(pane->drawings() > during);
        const netactivations now(*work().network());
        if (tab == 0) {
            const hintonlayout& l = window->weight_pane()->layout();
            QCOMPARE(l.blocks.size(), std::size_t{2});
            for (std::size_t g = 0; g < 2; ++g)
                QCOMPARE(l.blocks[g].values,
                         hinton_weights(now, block_of_gap(static_cast<int>(g)), l.blocks[g].rows,
                                        l.blocks[g].cols)
                             .values);
        } else {
            const netdiagram& d = window->diagram_pane()->diagram();
            const netdiagram expected(now, nullptr);
            QCOMPARE(d.layer_count(), 3);
            for (int k = 0; k < 2; ++k)
                for (int from = 0; from < d.slot_count(k); ++from)
                    for (int to = 0; to < d.at(k + 1).nodes; ++to)
                        QCOMPARE(d.edge(k, from, to), expected.edge(k, from, to));
        }
    }

    // Each pane's context menu writes it as a PNG where the user chose, as
    // shown or at twice the size, and the status says where; a place that
    // cannot be written is told.
    void exportaspng_data()
    {
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("scale");
        const char* names[] = {"curve", "weights", "diagram", "decision map"};
        for (int pane = 0; pane < 4; ++pane)
            for (int scale : {1, 2})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2x").arg(names[pane]).arg(scale)))
                    << pane << scale;
    }
    void exportaspng()
    {
        QFETCH(int, pane);
        QFETCH(int, scale);
        new_net(2, 2, 1);
        QWidget* panes[] = {window->curve_pane(), window->weight_pane(), window->diagram_pane(),
                            window->decision_pane()};
        QWidget& w = *panes[pane];
        w.resize(300, 160);
        const QString text = scale == 1 ? QStringLiteral("Export as PNG...")
                                        : QStringLiteral("Export as PNG (twice the size)...");
        QAction* item = nullptr;
        for (QAction* a : w.actions())
            if (a->text() == text) item = a;
        QVERIFY(item);
        QCOMPARE(w.contextMenuPolicy(), Qt::ActionsContextMenu);

        const std::string png = path("pane.png");
        script->choose_file_with({png, true});
        item->trigger();
        QCOMPARE(script->filedialogs.back().title, text.chopped(3));
        const QImage image(QString::fromStdString(png));
        QVERIFY(!image.isNull());
        const QImage shown = w.grab().toImage();
        QCOMPARE(image.size(), shown.size() * scale);
        QCOMPARE(status(), QStringLiteral("Picture written to ") + QString::fromStdString(png));
        // Twice the size is drawn at that size: its lines and letters are not
        // the screen's pixels doubled.
        if (scale == 2)
            QVERIFY(image.convertToFormat(QImage::Format_RGB32) !=
                    shown.scaled(shown.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                        .convertToFormat(QImage::Format_RGB32));

        script->choose_file_with({path("missing/pane.png"), true});
        script->answer(boxanswer::ok);
        item->trigger();
        QVERIFY(script->messages.back().text.contains(QStringLiteral("Could not write")));
        QCOMPARE(script->messages.back().caption, text.chopped(3));
    }
};

QTEST_MAIN(netpanestest)
#include "netpanes_test.moc"
