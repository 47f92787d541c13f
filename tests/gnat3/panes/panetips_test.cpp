// What the network's panes tell beyond their pictures: the weight or node
// under the mouse as a tooltip (the weights and the diagram), and the
// decision map's legend with the data file's class names.

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

#include "backprop/backpropnet.hpp"
#include "core/random.hpp"
#include "core/transfer.hpp"
#include "forms/ids.hpp"
#include "forms/qtstrings.hpp"
#include "gnat3/support/windowfixture.hpp"
#include "panes/decisionmapview.hpp"
#include "panes/netdiagramview.hpp"
#include "panes/weightview.hpp"
#include "session/hintonweights.hpp"
#include "session/netdiagram.hpp"

namespace {

// The tooltip a pane shows when the mouse rests at `at`.
QString tip_shown(QWidget& pane, QPoint at)
{
    QHelpEvent help(QEvent::ToolTip, at, pane.mapToGlobal(at));
    QApplication::sendEvent(&pane, &help);
    return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Whether the pane leaves the mouse's rest at `at` without a tip of its own
// (the event passed on, as Qt's own widgets do).
bool no_tip(QWidget& pane, QPoint at)
{
    QHelpEvent help(QEvent::ToolTip, at, pane.mapToGlobal(at));
    QApplication::sendEvent(&pane, &help);
    return !help.isAccepted();
}

// A pattern file of two inputs and two outputs with line 2 as given.
std::string two_classes(const std::string& second)
{
    return "two classes\n" + second + "\n0.1 0.2 1 0\n0.9 0.8 0 1\n0.2 0.9 1 0\n0.8 0.1 0 1\n";
}

} // namespace

class panetipstest : public windowtest {
    Q_OBJECT

    void in_front(QWidget* pane, QSize size)
    {
        window->network_pane()->setCurrentWidget(pane);
        pane->resize(size);
    }

private slots:
    // Resting on a weight's square, the weights pane names it and its
    // value, as the model does for that cell and where the square of that
    // sign is painted; a region's cell of a large network says so. Off the
    // squares there is no tip.
    void weighttipnamestheweightunderthemouse_data()
    {
        QTest::addColumn<int>("nin");
        QTest::addColumn<int>("nhidden");
        QTest::addColumn<int>("nout");
        QTest::newRow("2-2-1") << 2 << 2 << 1;
        QTest::newRow("4-5-3") << 4 << 5 << 3;
        QTest::newRow("64-30-10, grouped") << 64 << 30 << 10;
    }
    void weighttipnamestheweightunderthemouse()
    {
        QFETCH(int, nin);
        QFETCH(int, nhidden);
        QFETCH(int, nout);
        seed_random(3);
        new_net(nin, nhidden, nout);
        work().three_layer()->shake(1.0);
        weightview& pane = *window->weight_pane();
        in_front(&pane, QSize(300, 160));
        const QImage image = pane.grab().toImage();
        const hintonlayout& l = pane.layout();
        int regions = 0;
        for (const weightblock which : {weightblock::inputhidden, weightblock::hiddenoutput}) {
            const hintonblock& b = l.blocks[static_cast<int>(which)];
            QVERIFY(b.rows > 0);
            for (int r = 0; r < b.rows; ++r)
                for (int c = 0; c < b.cols; ++c) {
                    const QPoint at(
                        static_cast<int>(l.left[static_cast<int>(which)] + (r + 0.5) * l.cell),
                        static_cast<int>(l.top + (c + 0.5) * l.cell));
                    const QString tip = tip_shown(pane, at);
                    QCOMPARE(tip, qt_text(hinton_tip(b, which, r, c)));
                    if (tip.contains(QStringLiteral("largest of"))) ++regions;
                    const double v = b.at(r, c);
                    if (hinton_side(v, b.largest) * (l.cell - 1.0) >= 3.0)
                        QCOMPARE(image.pixelColor(at), QColor(v > 0 ? Qt::white : Qt::black));
                }
        }
        QCOMPARE(regions > 0, nin == 64);
        const double gap = l.left[1] - hintonlayout::gap / 2;
        const QPoint between(static_cast<int>(gap), static_cast<int>(l.top + 1));
        QVERIFY(no_tip(pane, between));
        QCOMPARE(pane.tip_at(between), QString());
        QVERIFY(no_tip(pane, QPoint(2, 2)));
        QCOMPARE(pane.tip_at(QPoint(2, 2)), QString());
    }

    // Resting on a node, the diagram names it and its output for the
    // pattern shown; on a line, its two neurons and weight; on nothing,
    // nothing. Hidden k takes input k alone and the output hidden 1 alone,
    // so that no lines cross.
    void diagramtipnamesthenodeorline()
    {
        new_net(2, 2, 1);
        backpropnet& net = *work().three_layer();
        net.setfieldsignal(net.hiddenfield, linear_signal);
        net.setfieldsignal(net.outfield, linear_signal);
        for (std::int16_t i = 1; i <= net.count(); ++i)
            for (std::int16_t j = 1; j <= net.count(); ++j)
                net.weights->put(i, j, 0.0);
        net.weights->put(1, 3, 1.0);
        net.weights->put(2, 4, -0.5);
        net.weights->put(3, 5, 0.25);
        netdiagramview& pane = *window->diagram_pane();
        pane.show_pattern(0, 1, {0.5, 1.0});
        in_front(&pane, QSize(400, 240));
        QVERIFY(!pane.grab().isNull());
        const netdiagram& d = pane.diagram();
        const diagramplacement& pl = pane.placement();
        const auto centre = [&](int k, int s) {
            const diagrampoint c = pl.centre(k, s, d.slot_count(k));
            return QPoint(static_cast<int>(c.x), static_cast<int>(c.y));
        };
        const auto between = [&](QPoint a, QPoint b) { return (a + b) / 2; };
        QCOMPARE(tip_shown(pane, centre(0, 1)), QStringLiteral("input 2: output 1.0000"));
        QCOMPARE(tip_shown(pane, centre(1, 1)), QStringLiteral("hidden 2: output -0.5000"));
        QCOMPARE(tip_shown(pane, centre(2, 0)), QStringLiteral("output 1: output 0.1250"));
        QCOMPARE(tip_shown(pane, centre(1, 2)), QStringLiteral("bias: 1"));
        QCOMPARE(tip_shown(pane, between(centre(0, 0), centre(1, 0))),
                 QString::fromUtf8("input 1 \u2192 hidden 1: 1.0000"));
        QCOMPARE(tip_shown(pane, between(centre(0, 1), centre(1, 1))),
                 QString::fromUtf8("input 2 \u2192 hidden 2: -0.5000"));
        QCOMPARE(tip_shown(pane, between(centre(1, 0), centre(2, 0))),
                 QString::fromUtf8("hidden 1 \u2192 output 1: 0.2500"));
        // Between the two input nodes, on no line.
        QVERIFY(no_tip(pane, between(centre(0, 0), centre(0, 1))));
        QCOMPARE(pane.tip_at(between(centre(0, 0), centre(0, 1))), QString());
    }

    // The map's legend gives each class its colour and the data file's name
    // for it, both before any results (from the data file) and after Train
    // (from the results); without a name for every class, the classes are
    // numbered.
    void legendnamestheclasses_data()
    {
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("named") << "4 0.3 0.8 1.0 0.1 100 classes: upper lower"
                               << QStringList{"upper", "lower"};
        QTest::newRow("no names") << "4 0.3 0.8 1.0 0.1 100" << QStringList{"class 1", "class 2"};
        QTest::newRow("three names for two classes")
            << "4 0.3 0.8 1.0 0.1 100 classes: a b c" << QStringList{"class 1", "class 2"};
    }
    void legendnamestheclasses()
    {
        QFETCH(QString, second);
        QFETCH(QStringList, labels);
        seed_random(3);
        new_net(2, 3, 2);
        const std::string data = path(QStringLiteral("two.dat"));
        write_file(data, two_classes(second.toStdString()));
        choose_files(data, path(QStringLiteral("two.log")));
        decisionmapview& pane = *window->decision_pane();
        in_front(&pane, QSize(420, 220));
        window->refresh_views();
        const QImage before = pane.grab().toImage();
        QCOMPARE(pane.legend(), labels);
        // Each class's colour, on the plane's light shade, in the legend.
        for (int k = 1; k <= 2; ++k) {
            bool found = false;
            const QRect area = pane.legend_area();
            QVERIFY(!area.isEmpty());
            for (int y = area.top(); y <= area.bottom() && !found; ++y)
                for (int x = area.left(); x <= area.right() && !found; ++x)
                    found = before.pixelColor(x, y) == class_colour(k, false);
            QVERIFY2(found, qPrintable(QString::number(k)));
        }

        work().trainparams().maxiterations = 3;
        window->command(menu_id::train);
        QVERIFY(!pane.grab().isNull());
        QCOMPARE(pane.legend(), labels);
    }

    // Drawing reads no file: names changed in the file show only once the
    // data file is chosen again and the panes refreshed.
    void legendnamesarereadbeforedrawing()
    {
        new_net(2, 3, 2);
        const std::string data = path(QStringLiteral("two.dat"));
        write_file(data, two_classes("4 0.3 0.8 1.0 0.1 100 classes: upper lower"));
        choose_files(data, path(QStringLiteral("two.log")));
        decisionmapview& pane = *window->decision_pane();
        in_front(&pane, QSize(420, 220));
        window->refresh_views();
        QVERIFY(!pane.grab().isNull());
        QCOMPARE(pane.legend(), (QStringList{"upper", "lower"}));

        write_file(data, two_classes("4 0.3 0.8 1.0 0.1 100 classes: left right"));
        pane.invalidate();
        const int drawings = pane.drawings();
        QVERIFY(!pane.grab().isNull());
        QVERIFY(pane.drawings() > drawings);
        QCOMPARE(pane.legend(), (QStringList{"upper", "lower"}));

        script->choose_file_with({data, true});
        window->command(menu_id::data_file);
        QVERIFY(!pane.grab().isNull());
        QCOMPARE(pane.legend(), (QStringList{"left", "right"}));
    }

    // More classes than the legend has lines for: the first ones, then how
    // many more there are.
    void legendcountstheclassesitcannotshow()
    {
        new_net(2, 3, 12);
        decisionmapview& pane = *window->decision_pane();
        in_front(&pane, QSize(420, 140));
        QVERIFY(!pane.grab().isNull());
        const QStringList legend = pane.legend();
        QVERIFY2(legend.size() > 2 && legend.size() < 12, qPrintable(legend.join(',')));
        const qsizetype shown = legend.size() - 1;
        for (qsizetype k = 0; k < shown; ++k)
            QCOMPARE(legend[k], QStringLiteral("class %1").arg(k + 1));
        QCOMPARE(legend.back(), QStringLiteral("+%1 more").arg(12 - shown));
        QVERIFY(pane.legend_area().bottom() < pane.height());

        // A single output has a scale, not classes.
        new_net(2, 3, 1);
        QVERIFY(!pane.grab().isNull());
        QVERIFY(pane.legend().isEmpty());
    }
};

QTEST_MAIN(panetipstest)
#include "panetips_test.moc"
